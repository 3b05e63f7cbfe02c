/*
 * Builds a song in two steps, chart first, because the chart names the audio file to open. The
 * blocking load does both on the calling thread. The asynchronous one reads the chart there and
 * hands only the music to a background task.
 */
#include "rhythm/SongLibrary.h"

#include <cstdlib>

#include "engine/audio/WavReader.h"
#include "engine/task/BackgroundTask.h"
#include "rhythm/ChartLoader.h"

#ifndef LUMIVALE_SONG_DIR
#define LUMIVALE_SONG_DIR "songs"
#endif

namespace rhythm {
namespace {
engine::AudioClipPtr LoadMusic(const std::string& path) {
    std::string error;
    engine::AudioClipPtr clip = engine::WavReader::Load(path, path, error);
    if (!clip) throw WavError(path + ": " + error);
    return clip;
}
}  // namespace

const std::string& SongItem::Title() const {
    // Static, so the returned reference stays valid when there is no chart.
    static const std::string none;
    return chart ? chart->title : none;
}

std::string SongLibrary::DefaultDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* dir = std::getenv("LUMIVALE_SONG_DIR"); dir && *dir) return dir;
    return LUMIVALE_SONG_DIR;
}

SongItem SongLibrary::LoadChartOnly(int stage, const std::string& directory) {
    SongItem item;
    item.chart = std::make_shared<const Chart>(
        ChartLoader::Load(directory + "/stage" + std::to_string(stage) + ".chart.json"));
    return item;
}

SongItem SongLibrary::Load(int stage, const std::string& directory) {
    SongItem item = LoadChartOnly(stage, directory);
    item.music = LoadMusic(directory + "/" + item.chart->audioFile);
    return item;
}

engine::Task<SongItem> SongLibrary::LoadAsync(int stage, const std::string& directory) {
    SongItem item;
    try {
        item = LoadChartOnly(stage, directory);
    } catch (...) {
        // A chart failure becomes a failed task, so callers handle it where they handle a music
        // failure.
        return engine::Task<SongItem>::FromException(std::current_exception());
    }
    std::string path = directory + "/" + item.chart->audioFile;
    // Captures copies, since the caller's directory string may be gone when this runs; mutable
    // lets it fill in its own item.
    std::function<SongItem()> decode = [item, path]() mutable {
        item.music = LoadMusic(path);
        return item;
    };
    return engine::RunInBackground(std::move(decode));
}

}  // namespace rhythm
