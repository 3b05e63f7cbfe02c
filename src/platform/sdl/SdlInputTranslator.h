#pragma once
// SDL events to engine input events: mouse buttons and motion, touches (in window pixels) and keys,
// each stamped with the moment it was taken from SDL on the game's unscaled clock.
#include <optional>

#include "engine/input/InputEvent.h"

union SDL_Event;

namespace platform::sdl {

class SdlInputTranslator {
public:
    // The engine event for `e` stamped `time`, or nothing for events that are not input. Touch
    // positions need the window size (SDL gives them as fractions).
    static std::optional<engine::InputEvent> Translate(const SDL_Event& e, double time,
                                                       int windowWidth, int windowHeight);
    // The engine key of an SDL key code (Unknown for keys the engine does not name).
    static engine::Key KeyOf(int sdlKeycode);
};

}  // namespace platform::sdl
