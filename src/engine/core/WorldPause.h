#pragma once
// Pauses the whole game world at once: scaled and unscaled game time, every wait, task step and
// scripted sequence, every tween, and every sound (held at its sample, not stopped). The frame
// loop, input, rendering and component updates go on, so a pause menu can run on
// Time::RealDeltaTime. Main thread only.

namespace engine {

class WorldPause {
public:
    // From the next frame on (the mixer holds its voices from its next buffer).
    static void Set(bool paused);
    // The pause asked for (Time::WorldPaused says whether the current frame runs paused).
    static bool IsPaused();
};

}  // namespace engine
