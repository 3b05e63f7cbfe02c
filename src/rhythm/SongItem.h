#pragma once
// One stage's song: its music and its notes. A value: copies share the loaded data.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "rhythm/Chart.h"

namespace rhythm {

struct SongItem {
    std::shared_ptr<const Chart> chart;
    engine::AudioClipPtr music;

    bool IsEmpty() const { return !chart; }
    int Stage() const { return chart ? chart->stage : 0; }
    int Tempo() const { return chart ? chart->tempo : 0; }
    const std::string& Title() const;
    // Seconds of music.
    double Length() const { return chart ? chart->length : 0; }
};

}  // namespace rhythm
