#pragma once
// The dense song of the frame benchmarks, shared by the rhythm and the cast-test frames.
#include <memory>

#include "rhythm/SongLibrary.h"

namespace benchsong {

// A chart that keeps about 64 notes between the top of the view and the judgement line: a row of
// four every 66 ms, with swipes and holds mixed in. The music is stage 3's.
inline rhythm::SongItem DenseSong() {
    rhythm::SongItem song = rhythm::SongLibrary::Load(3);
    rhythm::Chart chart = *song.chart;
    chart.notes.clear();
    const double step = 0.066;
    double holdUntil = 0;
    for (int row = 0; row * step < chart.length - 2; ++row) {
        const double t = 2.0 + row * step;
        for (int lane = 0; lane < rhythm::kLaneCount; ++lane) {
            rhythm::ChartNote n{rhythm::NoteType::Tap, lane, t, t, {}};
            if (lane == 0 && row % 16 == 0) {
                n.type = rhythm::NoteType::Swipe;
                n.direction = rhythm::SwipeDirection::Right;
            }
            if (lane == 3) {
                if (t < holdUntil) continue;
                if (row % 24 == 0) {
                    n.type = rhythm::NoteType::Long;
                    n.endTime = t + 0.5;
                    holdUntil = n.endTime + step;
                }
            }
            chart.notes.push_back(n);
        }
    }
    song.chart = std::make_shared<const rhythm::Chart>(std::move(chart));
    return song;
}

}  // namespace benchsong
