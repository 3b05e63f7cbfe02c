/*
 * Defines the process-wide settings with their defaults and parses two of them from text. The
 * values are plain statics without locking. ParseLaneKeys stores its result itself, while
 * ParseAutoplay only fills the caller's variable and leaves autoplayHitRate alone.
 */
#include "rhythm/RhythmSettings.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace rhythm {

double RhythmSettings::audioOffset = 0;
std::array<std::string, 4> RhythmSettings::laneKeys = {"D", "F", "J", "K"};
std::optional<double> RhythmSettings::autoplayHitRate;
double RhythmSettings::autoplaySpread = 0;
unsigned long long RhythmSettings::autoplaySeed = 1;
double RhythmSettings::inputOffset = 0;
float RhythmSettings::musicVolume = 1;
float RhythmSettings::effectsVolume = 1;

// Repeats the initial values of the definitions above, so a changed default must be changed in
// both places.
void RhythmSettings::Reset() {
    audioOffset = 0;
    laneKeys = {"D", "F", "J", "K"};
    autoplayHitRate.reset();
    autoplaySpread = 0;
    autoplaySeed = 1;
    inputOffset = 0;
    musicVolume = effectsVolume = 1;
}

bool RhythmSettings::ParseAutoplay(const std::string& value, double& hitRate) {
    if (value.empty()) {
        hitRate = 1.0;
        return true;
    }
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    // Rejects text without a number, trailing characters as in "0.5x", and values outside 0 to 1.
    // The negated range test also catches NaN, for which both comparisons are false. On failure
    // hitRate keeps its old value.
    if (end == value.c_str() || *end != '\0' || !(v >= 0.0 && v <= 1.0)) return false;
    hitRate = v;
    return true;
}

namespace {
std::optional<std::array<std::string, 4>> SplitLaneKeys(const std::string& value) {
    std::array<std::string, 4> keys;
    std::set<std::string> distinct;
    std::stringstream in(value);
    size_t n = 0;
    for (std::string key; std::getline(in, key, ',');) {
        // The count is checked before storing, so a fifth name is refused instead of written past
        // the array. An empty name, as in "D,,J,K", fails too.
        if (n == keys.size() || key.empty()) return std::nullopt;
        distinct.insert(key);
        keys[n++] = key;
    }
    // Duplicates shrink the set: "D,D,J,K" has four names but three distinct ones. Names are
    // compared as text only, without checking that such keys exist.
    if (n != keys.size() || distinct.size() != keys.size()) return std::nullopt;
    return keys;
}
}  // namespace

bool RhythmSettings::ParseLaneKeys(const std::string& value) {
    auto keys = SplitLaneKeys(value);
    if (!keys) return false;
    laneKeys = *keys;
    return true;
}

bool RhythmSettings::AreLaneKeys(const std::string& value) {
    return SplitLaneKeys(value).has_value();
}

}  // namespace rhythm
