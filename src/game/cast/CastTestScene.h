#pragma once
// The "cast-test" scene: the whole stage set as the stage flow uses it. The cave stands open with
// the goddess dancing, the four dancers change poses on every beat of a 124 BPM pulse (each in a
// different pose), the crowd bobs, a rising score brings the actors in one by one and then the
// mirror ball, and from `discoAt` seconds the stage turns to disco light: the stage lights dim,
// the disco lights turn in, the flashes pop. With a song, the rhythm playfield of that stage plays
// over the set with coloured notes; the score and the note results then drive the cast.
#include <optional>

namespace rhythm {
struct SongItem;
}

class CastTestScene {
public:
    static constexpr const char* kName = "cast-test";
    static constexpr double kDefaultDiscoAt = 8;
    // Score per second of the rising score when no song plays.
    static constexpr double kScorePerSecond = 6000;
    // Seconds of disco light a headless run shows before it ends (without a song).
    static constexpr double kDiscoSeconds = 6;

    // Registers the scene. `song` (1..3) plays that stage's song over the set.
    static void Register(double discoAt = kDefaultDiscoAt, std::optional<int> song = std::nullopt);
    // The same with a song at hand instead of a stage's (benchmarks play a denser chart).
    static void Register(double discoAt, const rhythm::SongItem& song);
    // Seconds a headless run needs to show everything (the song's length with a song).
    static double SecondsNeeded(double discoAt, std::optional<int> song);
};
