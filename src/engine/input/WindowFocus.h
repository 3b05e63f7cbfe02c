#pragma once
// The window losing the keyboard focus (the player switched to another program). The backend
// reports it between frames; the next frame reads it. Main thread only.

namespace engine {

class WindowFocus {
public:
    // Backend: the window lost the focus; LostThisFrame holds during the next frame.
    static void ReportLost();
    // True during the frame that follows a loss of focus.
    static bool LostThisFrame();
    // Forgets a loss not yet seen (engine reset: frames count from 0 again).
    static void Reset();
};

}  // namespace engine
