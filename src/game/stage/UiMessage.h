#pragma once
// The narration panel: a line typed in at 15 characters a second over a half-transparent band,
// held for a given time from the start of the typing, then faded out.
#include <string>

#include "engine/core/Component.h"
#include "engine/task/Routine.h"

namespace engine {
class UILabel;
class UIImage;
class Typewriter;
}  // namespace engine

class UiMessage : public engine::Component {
public:
    engine::UILabel* tmp = nullptr;
    engine::Typewriter* typeWriter = nullptr;
    engine::UIImage* bg = nullptr;

    static constexpr float kCharactersPerSecond = 15;

    // Shows `msg` for `duration` seconds of game time counted from the start of its typing; ends
    // once the panel has faded out and been deactivated.
    engine::Routine Show(std::string msg, float duration);
    // Deactivates the panel at once; a running Show is not stopped.
    void Hide();
};
