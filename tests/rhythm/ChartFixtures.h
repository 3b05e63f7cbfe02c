/*
 * Builds charts for the rhythm tests, either in memory from short note helpers or by loading the
 * generated stage charts from the build folder. Times are in seconds, and taps and swipes end at
 * the moment they start.
 */
#pragma once
// Small hand-made charts and the generated songs' charts, for the rhythm tests.
#include <string>

#include "rhythm/Chart.h"
#include "rhythm/ChartLoader.h"

namespace rhythm::testing {

inline std::string SongDir() {
    return std::string(LUMIVALE_BINARY_DIR) + "/songs";
}

inline Chart StageChart(int stage) {
    return ChartLoader::Load(SongDir() + "/stage" + std::to_string(stage) + ".chart.json");
}

inline ChartNote Tap(int lane, double time) {
    return {NoteType::Tap, lane, time, time, {}};
}
inline ChartNote Long(int lane, double time, double end) {
    return {NoteType::Long, lane, time, end, {}};
}
inline ChartNote Swipe(SwipeDirection d, double time, int lane = 1) {
    return {NoteType::Swipe, lane, time, time, d};
}

// Notes are stored as given, without the sorting and checks of ChartLoader::Parse, so callers list
// them in time order.
inline Chart MakeChart(std::vector<ChartNote> notes, double length = 10) {
    Chart c;
    c.title = "fixture";
    c.stage = 1;
    c.tempo = 120;
    c.length = length;
    c.notes = std::move(notes);
    return c;
}

}  // namespace rhythm::testing
