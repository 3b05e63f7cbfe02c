#pragma once
// The "rhythm-test" scene: one stage's song alone on the playfield. When the song ends it hands
// one line to the result callback (by default printed on stdout); grades count judgements, two
// for a long note:
//   rhythm-test: stage 1 notes 127 score 16675 best combo 154 judgements: perfect 154 ... miss 0
// Esc quits the run.
#include <functional>
#include <string>

namespace rhythm {

class RhythmTestScene {
public:
    static constexpr const char* kName = "rhythm-test";
    using ResultCallback = std::function<void(const std::string& line)>;

    // Registers the scene for stage `stage` (1..3). Autoplay, audio offset and lane keys come from
    // RhythmSettings. `onResult` receives the result line (default: printed on stdout); a song that
    // cannot be loaded gives "rhythm-test: error: ..." instead.
    static void Register(int stage, ResultCallback onResult = {});
    // Seconds a run of the scene needs to reach the song's end (for a headless run's length);
    // 0 when the song cannot be read.
    static double SecondsNeeded(int stage);
};

}  // namespace rhythm
