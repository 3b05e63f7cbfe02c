#pragma once
// Mixes an arrangement into 48 kHz 16-bit stereo samples.
#include <cstdint>
#include <vector>

#include "Arranger.h"

namespace songgen {

class Synthesizer {
public:
    // Interleaved left/right samples of the whole song, ring-out included.
    static std::vector<int16_t> Render(const SongDefinition& song, const Arrangement& arrangement);
};

}  // namespace songgen
