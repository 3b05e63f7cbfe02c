/*
 * Maps one SDL event at a time to an engine input event, and gives nothing for event types it does
 * not handle. Translate picks the case by event type; buttons, fingers and keys then pass through
 * small mappings that turn SDL's numbers into the engine's. No state is kept between calls, so the
 * caller supplies the time and the window size with each event.
 */
#include "platform/sdl/SdlInputTranslator.h"

#include <SDL.h>

namespace platform::sdl {

using engine::InputEvent;
using engine::InputEventType;
using engine::Key;

// Printable keys and a few control keys are cast, not looked up, so Key must give them SDL's own
// numbers: 'a' is 97 in both.
Key SdlInputTranslator::KeyOf(int k) {
    if ((k >= 'a' && k <= 'z') || (k >= '0' && k <= '9') || k == ' ' || k == SDLK_RETURN ||
        k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_TAB || k == SDLK_DELETE)
        return static_cast<Key>(k);
    // Works by offset, so Key::F1 to F12 must follow one another as SDL's codes do: F5 becomes
    // Key::F1 + 4.
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    // Keypad Enter shares Return, so a press of either looks the same to the engine. A key that
    // ends as Unknown still produces an event.
    switch (k) {
        case SDLK_LEFT:
            return Key::Left;
        case SDLK_RIGHT:
            return Key::Right;
        case SDLK_UP:
            return Key::Up;
        case SDLK_DOWN:
            return Key::Down;
        case SDLK_LSHIFT:
            return Key::LeftShift;
        case SDLK_RSHIFT:
            return Key::RightShift;
        case SDLK_LCTRL:
            return Key::LeftControl;
        case SDLK_RCTRL:
            return Key::RightControl;
        case SDLK_LALT:
            return Key::LeftAlt;
        case SDLK_RALT:
            return Key::RightAlt;
        case SDLK_KP_ENTER:
            return Key::Return;
        default:
            return Key::Unknown;
    }
}

namespace {
// SDL numbers left, middle, right as 1, 2, 3, while the engine takes left, right, middle as 0, 1,
// 2. Further buttons keep SDL's number, from 4 up, so they cannot collide with these.
int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return b;
    }
}
// Touch ids are big and arbitrary; pointer ids 1 and up keep them apart from the mouse.
int TouchId(SDL_FingerID f) {
    // The unsigned cast comes first, so a negative id cannot give a negative remainder. The result
    // lies in 1 to 1000000: id 2500007 becomes 500008.
    return 1 + static_cast<int>(static_cast<uint64_t>(f) % 1000000u);
}
}  // namespace

std::optional<InputEvent> SdlInputTranslator::Translate(const SDL_Event& e, double time,
                                                        int windowWidth, int windowHeight) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL can also report a touch as a mouse event; passing both on would make one tap
            // press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID)
                return std::nullopt;  // the touch itself comes too
            return InputEvent::Pointer(
                e.type == SDL_MOUSEBUTTONDOWN ? InputEventType::PointerDown
                                              : InputEventType::PointerUp,
                time, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                InputEvent::kMouse, MouseButton(e.button.button));
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            return InputEvent::Pointer(
                InputEventType::PointerMove, time,
                {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            InputEventType type = e.type == SDL_FINGERDOWN ? InputEventType::PointerDown
                                  : e.type == SDL_FINGERUP ? InputEventType::PointerUp
                                                           : InputEventType::PointerMove;
            // Finger positions are fractions of the window: x = 0.25 in a window 1280 wide gives
            // 320, the same units as the mouse cases.
            return InputEvent::Pointer(type, time,
                                       {e.tfinger.x * windowWidth, e.tfinger.y * windowHeight},
                                       TouchId(e.tfinger.fingerId));
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Repeats of a held key are passed on as KeyDown with the repeat flag set, leaving the
            // receiver to tell them from a first press.
            return InputEvent::KeyEvent(
                e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp, time,
                KeyOf(e.key.keysym.sym), e.key.repeat != 0);
        default:
            return std::nullopt;
    }
}

}  // namespace platform::sdl
