#pragma once
// One raw input event with the moment it happened, in seconds of the game's unscaled clock (the
// clock of Time::UnscaledSeconds). The moment is taken when the device reported the event, not
// when a frame read it, so it does not depend on the frame rate.
#include "engine/core/Math.h"
#include "engine/input/Key.h"

namespace engine {

enum class InputEventType { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp };

struct InputEvent {
    static constexpr int kMouse = 0;  // pointer id of the mouse; touches use 1 and up

    InputEventType type = InputEventType::PointerDown;
    double time = 0;  // unscaled seconds
    int pointerId = kMouse;
    int button = 0;    // mouse button: 0 left, 1 right, 2 middle (touches: 0)
    Vector2 position;  // window pixels, origin top-left, y down
    Key key = Key::Unknown;
    bool repeat = false;  // a key held down repeating

    bool IsPointer() const { return type <= InputEventType::PointerMove; }
    bool IsKey() const { return type == InputEventType::KeyDown || type == InputEventType::KeyUp; }

    static InputEvent Pointer(InputEventType type, double time, Vector2 position,
                              int pointerId = kMouse, int button = 0) {
        InputEvent e;
        e.type = type;
        e.time = time;
        e.position = position;
        e.pointerId = pointerId;
        e.button = button;
        return e;
    }
    static InputEvent KeyEvent(InputEventType type, double time, Key key, bool repeat = false) {
        InputEvent e;
        e.type = type;
        e.time = time;
        e.key = key;
        e.repeat = repeat;
        return e;
    }
};

}  // namespace engine
