#pragma once
// Expands a song's sections and patterns into the time-ordered list of sounds.
#include <vector>

#include "PatternParser.h"
#include "SongDefinition.h"

namespace songgen {

struct Arrangement {
    std::vector<SoundEvent> events;  // sorted by step, then instrument
    std::vector<int64_t> sectionStartStep;
    int64_t totalSteps = 0;
};

class Arranger {
public:
    // Lays the sections end to end; throws ParseError on a token that is not a sound.
    static Arrangement Arrange(const SongDefinition& song);
    // MIDI number of a note name such as "C4", "F#3" or "Bb2"; -1 when it is not one.
    static int ParseNote(const std::string& token);
};

}  // namespace songgen
