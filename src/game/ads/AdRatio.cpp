#include "game/ads/AdRatio.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

namespace {
using Json = nlohmann::ordered_json;

constexpr double kMin = std::numeric_limits<int32_t>::min();
constexpr double kMax = std::numeric_limits<int32_t>::max();

int32_t FromText(const std::string& text, const std::string& name) {
    // A decimal integer, optionally signed, with surrounding white space allowed.
    size_t begin = text.find_first_not_of(" \t\r\n");
    size_t end = text.find_last_not_of(" \t\r\n");
    if (begin == std::string::npos) throw AdRatioError("empty weight for " + name);
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    if (*first == '+') ++first;
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || ptr != last || first == last)
        throw AdRatioError("weight of " + name + " is not a 32-bit integer: " + text);
    return value;
}

int32_t ToWeight(const Json& v, const std::string& name) {
    switch (v.type()) {
        case Json::value_t::null:
            return 0;
        case Json::value_t::boolean:
            return v.get<bool>() ? 1 : 0;
        case Json::value_t::number_integer: {
            auto i = v.get<int64_t>();
            if (i < kMin || i > kMax) break;
            return static_cast<int32_t>(i);
        }
        case Json::value_t::number_unsigned: {
            auto u = v.get<uint64_t>();
            if (u > static_cast<uint64_t>(kMax)) break;
            return static_cast<int32_t>(u);
        }
        case Json::value_t::number_float: {
            // nearbyint rounds halves to the even neighbour in the default rounding mode.
            double rounded = std::nearbyint(v.get<double>());
            if (!(rounded >= kMin && rounded <= kMax)) break;
            return static_cast<int32_t>(rounded);
        }
        case Json::value_t::string:
            return FromText(v.get<std::string>(), name);
        default:
            throw AdRatioError("weight of " + name + " has an unusable kind");
    }
    throw AdRatioError("weight of " + name + " is outside the 32-bit range");
}

AdManager::NameTable ReadTable(const Json& root, const char* member) {
    auto it = root.find(member);
    if (it == root.end()) throw AdRatioError(std::string("missing member ") + member);
    if (!it->is_object()) throw AdRatioError(std::string("member ") + member + " is not an object");
    AdManager::NameTable table;
    for (const auto& [name, value] : it->items()) table.Set(name, ToWeight(value, name));
    return table;
}
}  // namespace

AdManager::AdRatio AdManager::AdRatio::fromJson(const std::string& json) {
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::exception& e) {
        throw AdRatioError(std::string("not JSON: ") + e.what());
    }
    if (!root.is_object()) throw AdRatioError("the document is not an object");
    AdRatio ratio;
    ratio.banner = ReadTable(root, "banner");
    ratio.interstitial = ReadTable(root, "interstitial");
    ratio.rewardVideo = ReadTable(root, "rewardVideo");
    return ratio;
}
