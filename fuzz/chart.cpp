// The chart loader: a chart whose notes are in order and in their lanes, or ChartError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "rhythm/ChartLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        rhythm::Chart chart = rhythm::ChartLoader::Parse(text, "fuzzed chart");
        for (std::size_t i = 0; i < chart.notes.size(); ++i) {
            const rhythm::ChartNote& note = chart.notes[i];
            FUZZ_REQUIRE(note.lane >= 0 && note.lane < rhythm::kLaneCount);
            FUZZ_REQUIRE(note.endTime >= note.time);
            if (i) FUZZ_REQUIRE(chart.notes[i - 1].time <= note.time);
        }
    } catch (const rhythm::ChartError&) {
    }
    return 0;
}
