/*
 * Turns gestures into single timestamped events and hands each to Input::Enqueue at once, so a
 * whole script can be queued before the frames that take it. Nothing waits here: the times passed
 * in decide which frame sees which event.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/input/Input.h"

namespace engine {

void ScriptedInput::Press(double time, Vector2 position, int pointerId) {
    Input::Enqueue(InputEvent::Pointer(InputEventType::PointerDown, time, position, pointerId));
}

void ScriptedInput::Release(double time, Vector2 position, int pointerId) {
    Input::Enqueue(InputEvent::Pointer(InputEventType::PointerUp, time, position, pointerId));
}

void ScriptedInput::Move(double time, Vector2 position, int pointerId) {
    Input::Enqueue(InputEvent::Pointer(InputEventType::PointerMove, time, position, pointerId));
}

void ScriptedInput::Tap(double time, Vector2 position, double hold, int pointerId) {
    Press(time, position, pointerId);
    Release(time + hold, position, pointerId);
}

void ScriptedInput::Drag(double time, Vector2 from, Vector2 to, double duration, int steps,
                         int pointerId) {
    // Zero or negative counts become one move, which keeps the division below valid.
    steps = std::max(1, steps);
    Press(time, from, pointerId);
    for (int i = 1; i <= steps; ++i) {
        // Counting from 1 ends exactly on `to`: 4 steps over 1 s move at 0.25, 0.5, 0.75 and 1 s,
        // the last sharing its time with the release.
        float t = static_cast<float>(i) / steps;
        Move(time + duration * t, from + (to - from) * t, pointerId);
    }
    Release(time + duration, to, pointerId);
}

void ScriptedInput::KeyPress(double time, Key key, double hold) {
    Input::Enqueue(InputEvent::KeyEvent(InputEventType::KeyDown, time, key));
    Input::Enqueue(InputEvent::KeyEvent(InputEventType::KeyUp, time + hold, key));
}

}  // namespace engine
