#pragma once
// The look of the game's speech bubbles: a white rounded background that widens with the text,
// a tail pointing down at the speaker, a dark world-space label that types and wobbles, and the
// two generated voice syllables.
#include <string>

namespace engine {
class SceneObject;
}
class Fukidashi;

class FukidashiTemplate {
public:
    static constexpr float kHeight = 0.84f;    // background height, world units
    static constexpr float kFontSize = 0.36f;  // world units
    static constexpr int kSortingOrder = 40;   // above the cast, below the notes

    // Builds one bubble under `parent`.
    static Fukidashi& Build(engine::SceneObject& parent);
    // Where the generated voices are: beside the songs, in voices/.
    static std::string VoicePath(int number);
};
