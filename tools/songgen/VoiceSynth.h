#pragma once
// The characters' voices: two short voiced syllables for the babble, bright and chirpy, the
// goddess's sob and the crowd's disappointed "aww", made by additive synthesis of a gliding pitch
// through vowel formants, with a soft consonant at the front; and the crowd's applause.
#include <cstdint>
#include <vector>

namespace songgen {

class VoiceSynth {
public:
    // Interleaved 48 kHz stereo samples of syllable 1 ("pi", rising) or 2 ("pa", falling).
    static std::vector<int16_t> Syllable(int number);
    // The goddess's cry: a long falling, trembling "ue".
    static std::vector<int16_t> Cry();
    // The crowd's "aww" after a missed target: two low falling syllables.
    static std::vector<int16_t> Aww();
    // Applause: many hand claps, swelling and dying away.
    static std::vector<int16_t> Applause();
};

}  // namespace songgen
