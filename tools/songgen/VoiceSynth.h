#pragma once
// The characters' babble: two short voiced syllables, bright and chirpy, made by additive
// synthesis of a gliding pitch through vowel formants, with a soft consonant at the front.
#include <cstdint>
#include <vector>

namespace songgen {

class VoiceSynth {
public:
    // Interleaved 48 kHz stereo samples of syllable 1 ("pi", rising) or 2 ("pa", falling).
    static std::vector<int16_t> Syllable(int number);
};

}  // namespace songgen
