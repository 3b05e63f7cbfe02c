#pragma once
// Scripted input for headless runs and tests: events queued ahead with exact timestamps (unscaled
// seconds), taken by the first frame whose time has reached them. Positions are window pixels.
#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"

namespace engine {

class ScriptedInput {
public:
    // Pointer down at `time`.
    static void Press(double time, Vector2 position, int pointerId = InputEvent::kMouse);
    // Pointer up at `time`.
    static void Release(double time, Vector2 position, int pointerId = InputEvent::kMouse);
    // Pointer moved to `position` at `time`.
    static void Move(double time, Vector2 position, int pointerId = InputEvent::kMouse);
    // Down at `time`, up `hold` seconds later at the same place.
    static void Tap(double time, Vector2 position, double hold = 0.05,
                    int pointerId = InputEvent::kMouse);
    // Down at `from`, `steps` moves spread over `duration` to `to`, up there.
    static void Drag(double time, Vector2 from, Vector2 to, double duration, int steps = 8,
                     int pointerId = InputEvent::kMouse);
    // Key down at `time`, up `hold` seconds later.
    static void KeyPress(double time, Key key, double hold = 0.05);
};

}  // namespace engine
