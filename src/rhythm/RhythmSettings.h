#pragma once
// Process-wide settings of the rhythm engine, set once from the command line at start-up.
#include <array>
#include <optional>
#include <string>

namespace rhythm {

struct RhythmSettings {
    // Added to the music position to give song time, seconds (--audio-offset MS / 1000). A sound
    // output that is heard later than the device reports needs a negative offset.
    static double audioOffset;
    // Key names of the four lanes, left to right (engine key names, e.g. "D").
    static std::array<std::string, 4> laneKeys;
    // Subtracted from every tap's song time, seconds: the player's reaction to a picture that is
    // shown late arrives late by as much.
    static double inputOffset;
    // Loudness of the songs and of the game's sound effects, 0..1 (the mixer scales both).
    static float musicVolume;
    static float effectsVolume;
    // Autoplay: empty plays by hand; 1 plays every note; h in [0, 1) plays that share of them.
    static std::optional<double> autoplayHitRate;
    // Standard deviation of the autoplayer's timing, seconds (0: every input exactly on time).
    static double autoplaySpread;
    // Seed of the autoplayer's choices (which notes it plays, how far off it is).
    static unsigned long long autoplaySeed;

    // Back to the defaults (tests).
    static void Reset();
    // Parses a --autoplay value: "" (every note) or a hit rate from 0 to 1; false when invalid.
    static bool ParseAutoplay(const std::string& value, double& hitRate);
    // Parses "D,F,J,K" into laneKeys; false (and no change) unless there are four distinct names.
    static bool ParseLaneKeys(const std::string& value);
    // True when ParseLaneKeys would take `value`; changes nothing.
    static bool AreLaneKeys(const std::string& value);
};

}  // namespace rhythm
