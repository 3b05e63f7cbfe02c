/*
 * Turns the ad server's JSON text into three tables of provider names and 32-bit weights. fromJson
 * parses under the limits of Kind and passes the root to FromValue, which reads each table through
 * ReadTable and each weight through ToWeight. One bad weight or table raises AdRatioError, so a
 * caller never receives a half-filled ratio.
 */
#include "game/ads/AdRatio.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace {
using Nembra::JsonValue;

// A double holds both limits exactly. Integers compared with them lose precision only beyond 2^53,
// far outside the range, so the comparison still decides correctly.
constexpr double kMin = std::numeric_limits<int32_t>::min();
constexpr double kMax = std::numeric_limits<int32_t>::max();

int32_t FromText(const std::string& text, const std::string& name) {
    // A decimal integer, optionally signed, with surrounding white space allowed.
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos) throw AdRatioError("empty weight for " + name);
    const char* first = text.data() + begin;
    // One past the last character kept: for " 42 " begin is 1 and end is 2, so the range covers
    // "42".
    const char* last = text.data() + end + 1;
    // One sign at most: "+8" and "-8" are weights, "+-8" is not.
    if (*first == '+' && ++first != last && *first == '-')
        throw AdRatioError("weight of " + name + " has two signs: " + text);
    int32_t value = 0;
    // from_chars takes a minus sign but no plus, hence the skip above. It also stops quietly at
    // the first foreign character, so "12px" is caught only by comparing ptr with last.
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last)
        throw AdRatioError("weight of " + name + " is not a 32-bit integer: " + text);
    return value;
}

int32_t ToWeight(const JsonValue& v, const std::string& name) {
    switch (v.GetKind()) {
        case JsonValue::Kind::Null:
            return 0;
        case JsonValue::Kind::Boolean:
            return v.AsBoolean() ? 1 : 0;
        case JsonValue::Kind::Integer: {
            int64_t i = v.AsInteger();
            // The break leaves the switch for the range error at its end.
            if (i < kMin || i > kMax) break;
            return static_cast<int32_t>(i);
        }
        case JsonValue::Kind::Unsigned: {
            uint64_t u = v.AsUnsigned();
            if (u > static_cast<uint64_t>(kMax)) break;
            return static_cast<int32_t>(u);
        }
        case JsonValue::Kind::Float: {
            // nearbyint rounds halves to the even neighbour in the default rounding mode.
            double rounded = std::nearbyint(v.AsDouble());
            // Negated so that NaN, which fails both comparisons, is refused too. Rounding comes
            // first: 2.5 gives 2, while 2147483647.5 rounds up to 2147483648 and is refused.
            if (!(rounded >= kMin && rounded <= kMax)) break;
            return static_cast<int32_t>(rounded);
        }
        case JsonValue::Kind::String:
            return FromText(v.AsString(), name);
        default:
            throw AdRatioError("weight of " + name + " has an unusable kind");
    }
    throw AdRatioError("weight of " + name + " is outside the 32-bit range");
}

AdManager::NameTable ReadTable(const JsonValue& root, const char* member) {
    const JsonValue* table = root.Find(member);
    if (!table) throw AdRatioError(std::string("missing member ") + member);
    if (!table->IsObject())
        throw AdRatioError(std::string("member ") + member + " is not an object");
    AdManager::NameTable out;
    for (const auto& [name, value] : table->Members()) out.Set(name, ToWeight(value, name));
    return out;
}
}  // namespace

const Nembra::OutsideJson::Kind& AdManager::AdRatio::Kind() {
    // A ratio table names a handful of providers; a few hundred bytes make a document.
    static const Nembra::OutsideJson::Kind kind{"ratio document", 64 * 1024, 64, 256};
    return kind;
}

AdManager::AdRatio AdManager::AdRatio::fromJson(const std::string& json) {
    try {
        return FromValue(Nembra::OutsideJson::Parse(json, Kind()));
    } catch (const Nembra::OutsideJsonError& e) {
        // Callers thus meet one error type for bad syntax and bad content; an AdRatioError from
        // FromValue passes through unchanged.
        throw AdRatioError(e.what());
    }
}

AdManager::AdRatio AdManager::AdRatio::FromValue(const JsonValue& root) {
    if (!root.IsObject()) throw AdRatioError("the document is not an object");
    AdRatio ratio;
    ratio.banner = ReadTable(root, "banner");
    ratio.interstitial = ReadTable(root, "interstitial");
    ratio.rewardVideo = ReadTable(root, "rewardVideo");
    return ratio;
}
