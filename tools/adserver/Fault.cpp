/*
 * Converts a fault to and from JSON, strictly on the way in. FromJson refuses unknown keys, then
 * reads the settings through helpers that check type and range and fill in defaults; the first
 * problem throws, so no half-read fault reaches the caller. ToJson writes just what differs from
 * the defaults, and FromJson can read that back.
 */
#include "Fault.h"

#include <stdexcept>

namespace adserver {
namespace {

int IntField(const nlohmann::json& j, const char* key, int fallback, int min, int max) {
    if (!j.contains(key)) return fallback;
    const auto& v = j.at(key);
    if (!v.is_number_integer())
        throw std::invalid_argument(std::string(key) + " must be an integer");
    // Read as long long so that a value such as 3000000000 meets the range check before it is
    // narrowed to int.
    auto n = v.get<long long>();
    if (n < min || n > max)
        throw std::invalid_argument(std::string(key) + " must be between " + std::to_string(min) +
                                    " and " + std::to_string(max));
    return static_cast<int>(n);
}

bool BoolField(const nlohmann::json& j, const char* key) {
    if (!j.contains(key)) return false;
    if (!j.at(key).is_boolean())
        throw std::invalid_argument(std::string(key) + " must be true or false");
    return j.at(key).get<bool>();
}

}  // namespace

Fault Fault::FromJson(const nlohmann::json& j) {
    if (!j.is_object()) throw std::invalid_argument("a fault must be a JSON object");
    static const char* known[] = {"delayMs", "hang",           "status", "body",
                                  "drop",    "noServerHeader", "times"};
    // A misspelt key such as "delayMS" thus gives an error rather than a fault that quietly does
    // nothing.
    for (const auto& [key, value] : j.items()) {
        bool ok = false;
        for (const char* k : known) ok = ok || key == k;
        if (!ok) throw std::invalid_argument("unknown fault setting: " + key);
    }
    Fault f;
    f.delayMs = IntField(j, "delayMs", 0, 0, 3'600'000);
    f.status = IntField(j, "status", 0, 0, 599);
    // IntField has to let 0 through, as it means the normal status, so 1 to 99 are refused here.
    if (f.status != 0 && f.status < 100) throw std::invalid_argument("status must be 100..599");
    f.times = IntField(j, "times", -1, -1, 1'000'000);
    f.hang = BoolField(j, "hang");
    f.drop = BoolField(j, "drop");
    f.noServerHeader = BoolField(j, "noServerHeader");
    if (j.contains("body")) {
        // A value of another type, such as a number, equals none of these strings and ends in the
        // throw.
        const auto& b = j.at("body");
        if (b == "malformed")
            f.body = BodyFault::Malformed;
        else if (b == "truncated")
            f.body = BodyFault::Truncated;
        else if (b == "none" || b.is_null())
            f.body = BodyFault::None;
        else
            throw std::invalid_argument("body must be \"malformed\", \"truncated\" or \"none\"");
    }
    return f;
}

nlohmann::json Fault::ToJson() const {
    nlohmann::json j = nlohmann::json::object();
    if (delayMs) j["delayMs"] = delayMs;
    if (hang) j["hang"] = true;
    if (status) j["status"] = status;
    if (body == BodyFault::Malformed) j["body"] = "malformed";
    if (body == BodyFault::Truncated) j["body"] = "truncated";
    if (drop) j["drop"] = true;
    if (noServerHeader) j["noServerHeader"] = true;
    // Zero is written too, because a missing "times" reads back as -1, which means for ever.
    if (times >= 0) j["times"] = times;
    return j;
}

}  // namespace adserver
