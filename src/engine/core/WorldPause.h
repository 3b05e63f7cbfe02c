#pragma once
// Pauses the whole game world at once: scaled and unscaled game time, every wait, task step and
// scripted sequence, every tween, and every sound (held at its sample, not stopped). The frame
// loop, input, rendering and component updates go on, so a pause menu can run on
// Time::RealDeltaTime. Main thread only.

namespace engine {

class WorldPause {
public:
    static void Set(bool paused);
    static bool IsPaused();
};

}  // namespace engine
