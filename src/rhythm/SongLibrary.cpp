#include "rhythm/SongLibrary.h"

#include <cstdlib>

#include "engine/core/BackgroundWork.h"
#include "rhythm/ChartLoader.h"
#include "rhythm/WavFile.h"

#ifndef LUMIVALE_SONG_DIR
#define LUMIVALE_SONG_DIR "songs"
#endif

namespace rhythm {

const std::string& SongItem::Title() const {
    static const std::string none;
    return chart ? chart->title : none;
}

std::string SongLibrary::DefaultDirectory() {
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
    item.music = WavFile::Load(directory + "/" + item.chart->audioFile);
    return item;
}

engine::Task<SongItem> SongLibrary::LoadAsync(int stage, const std::string& directory) {
    engine::TaskCompletionSource<SongItem> done;
    SongItem item;
    try {
        item = LoadChartOnly(stage, directory);
    } catch (...) {
        done.TrySetException(std::current_exception());
        return done.GetTask();
    }
    struct Decoded {
        engine::AudioClipPtr music;
        std::exception_ptr error;
    };
    auto decoded = std::make_shared<Decoded>();
    std::string path = directory + "/" + item.chart->audioFile;
    engine::BackgroundWork::Run(
        [decoded, path] {
            try {
                decoded->music = WavFile::Load(path);
            } catch (...) {
                decoded->error = std::current_exception();
            }
        },
        [done, decoded, item]() mutable {
            if (decoded->error) {
                done.TrySetException(decoded->error);
                return;
            }
            item.music = decoded->music;
            done.TrySetResult(item);
        });
    return done.GetTask();
}

}  // namespace rhythm
