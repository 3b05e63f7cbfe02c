#pragma once
// What the player chooses in the settings screen and keeps between runs. A plain value: the
// settings file reads and writes it, the game applies it.
#include <array>
#include <string>

namespace platform {

struct PlayerSettings {
    // Loudness of everything, of the songs and of the sound effects, 0..1.
    float masterVolume = 1;
    float musicVolume = 1;
    float effectsVolume = 1;
    // Key names of the four lanes, left to right (engine key names), all different.
    std::array<std::string, 4> laneKeys{"D", "F", "J", "K"};
    bool fullScreen = false;
    // Added to the song clock (sound heard later than the device reports: negative), and the
    // lag of the picture the player reacts to, milliseconds (at most kOffsetLimitMs either way).
    double audioOffsetMs = 0;
    double inputOffsetMs = 0;
    // The disco flashes and the cave's burst of light become soft fades.
    bool reduceFlashing = false;
    // Interface language: "ja", "en", "zh-Hant", or "system" for the system's.
    std::string language = "system";

    static constexpr double kOffsetLimitMs = 500;

    bool operator==(const PlayerSettings&) const = default;
};

}  // namespace platform
