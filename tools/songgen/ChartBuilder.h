#pragma once
// Picks the notes of a chart out of the sounds of the song, so every note starts on
// (and every hold ends with) a sound the player hears.
#include <cstdint>
#include <string>
#include <vector>

#include "Arranger.h"

namespace songgen {

struct ChartNote {
    enum class Type { Tap, Long, Swipe } type = Type::Tap;
    int lane = 0;
    int64_t atSample = 0;
    int64_t untilSample = 0;  // long notes only
    char direction = 0;       // swipes only: '<', '>', '^', 'v'
};

struct Chart {
    std::vector<ChartNote> notes;
    std::vector<std::pair<std::string, int64_t>> sections;  // name, first sample
    int64_t lengthSamples = 0;
};

class ChartBuilder {
public:
    static constexpr int kLanes = 4;
    // Builds the chart of `song` from its arrangement; `lengthSamples` is the audio's length.
    static Chart Build(const SongDefinition& song, const Arrangement& arrangement,
                       int64_t lengthSamples);
};

}  // namespace songgen
