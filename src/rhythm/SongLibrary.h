#pragma once
// Finds and loads the generated songs (stageN.wav + stageN.chart.json).
#include <stdexcept>
#include <string>

#include "engine/task/Task.h"

#include "rhythm/SongItem.h"

namespace rhythm {

// The music of a song is missing or not a WAV file the engine reads.
struct WavError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SongLibrary {
public:
    // Where the songs are: $LUMIVALE_SONG_DIR if set, else the build tree's songs/ folder.
    static std::string DefaultDirectory();
    // Loads stage `stage`'s song (1..3) from `directory`; throws ChartError or WavError.
    static SongItem Load(int stage, const std::string& directory = DefaultDirectory());
    // The same with the music decoded off the main thread (songs are tens of megabytes); the
    // chart is read at once. The task fails with ChartError or WavError.
    static engine::Task<SongItem> LoadAsync(int stage,
                                            const std::string& directory = DefaultDirectory());
    // Loads only the chart, with no music (silent tests, tools); throws ChartError.
    static SongItem LoadChartOnly(int stage, const std::string& directory = DefaultDirectory());
};

}  // namespace rhythm
