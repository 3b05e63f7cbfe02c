#pragma once
// Pointer (mouse and touch) and keyboard input. Backends queue timestamped events at any moment
// between frames; at the start of each frame (EarlyUpdate) every event that has happened by then
// is taken, in time order, into this frame: per-frame key and pointer state updates, pointer
// events go to the UI (buttons, triggers), and the raw events stay readable for the frame.
// Main thread only.
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"

namespace engine {

class Input {
public:
    // Installs the per-frame hook and clears all state; call after every engine reset.
    static void Install();
    // Removes the hook and clears all state.
    static void Uninstall();

    // Queues an event; it is taken by the first frame whose time has reached event.time.
    static void Enqueue(const InputEvent& event);
    // Events queued and not yet taken.
    static size_t PendingCount();

    // The events taken by this frame, in time order.
    static const std::vector<InputEvent>& EventsThisFrame();

    // Keys: pressed during this frame, held now, released during this frame.
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);

    // Pointers: any pointer went down / is down / went up this frame.
    static bool GetPointerDown();
    static bool GetPointer();
    static bool GetPointerUp();
    // Where the pointer (mouse or last touch) was last seen, window pixels.
    static Vector2 PointerPosition();

    // Takes the events due at `now` (unscaled seconds) into a new frame; the hook's work.
    static void BeginFrame(double now);
};

}  // namespace engine
