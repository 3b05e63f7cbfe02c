#pragma once
// Where a step of the grid falls in samples. Integer maths, so sounds and notes
// computed from the same step land on exactly the same sample.
#include <cstdint>

#include "DetMath.h"
#include "SongDefinition.h"

namespace songgen {

inline int64_t StepToSample(const SongDefinition& song, int64_t step) {
    return step * kSampleRate * 60 / (static_cast<int64_t>(song.tempo) * song.stepsPerBeat);
}

}  // namespace songgen
