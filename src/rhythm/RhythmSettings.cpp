#include "rhythm/RhythmSettings.h"

#include <cstdlib>
#include <set>
#include <sstream>

namespace rhythm {

double RhythmSettings::audioOffset = 0;
std::array<std::string, 4> RhythmSettings::laneKeys = {"D", "F", "J", "K"};
std::optional<double> RhythmSettings::autoplayAccuracy;
unsigned long long RhythmSettings::autoplaySeed = 1;
double RhythmSettings::inputOffset = 0;
float RhythmSettings::musicVolume = 1;
float RhythmSettings::effectsVolume = 1;

void RhythmSettings::Reset() {
    audioOffset = 0;
    laneKeys = {"D", "F", "J", "K"};
    autoplayAccuracy.reset();
    autoplaySeed = 1;
    inputOffset = 0;
    musicVolume = effectsVolume = 1;
}

bool RhythmSettings::ParseAutoplay(const std::string& value, double& accuracy) {
    if (value.empty()) {
        accuracy = 1.0;
        return true;
    }
    char* end = nullptr;
    const double v = std::strtod(value.c_str(), &end);
    if (end == value.c_str() || *end != '\0' || !(v >= 0.0 && v <= 1.0)) return false;
    accuracy = v;
    return true;
}

bool RhythmSettings::ParseLaneKeys(const std::string& value) {
    std::array<std::string, 4> keys;
    std::set<std::string> distinct;
    std::stringstream in(value);
    size_t n = 0;
    for (std::string key; std::getline(in, key, ',');) {
        if (n == keys.size() || key.empty()) return false;
        distinct.insert(key);
        keys[n++] = key;
    }
    if (n != keys.size() || distinct.size() != keys.size()) return false;
    laneKeys = keys;
    return true;
}

}  // namespace rhythm
