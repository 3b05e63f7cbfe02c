#pragma once
// Turns raw pointer events into UI events: enter and exit as the pointer moves over handlers,
// down on the handler under the pointer, up on the handler that took the down, click when the
// pointer goes up over that same handler, and drags once a pressed pointer has moved a few pixels.
// Main thread only; Input feeds it each frame.
#include "engine/input/InputEvent.h"

namespace engine {

class SceneObject;

class EventSystem {
public:
    // Pixels a pressed pointer must move before a drag begins.
    static constexpr float kDragThreshold = 10;

    // Handles one pointer event (others are ignored).
    static void Process(const InputEvent& event);
    // Forgets every pointer (a new host).
    static void Reset();
    // The object that took the current press of `pointerId`, or nullptr.
    static SceneObject* PressedObject(int pointerId = InputEvent::kMouse);
};

}  // namespace engine
