#pragma once
// Frame time. The host advances it once per frame; everyone else only reads it.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds since the previous frame (unscaled delta times the time scale).
    static float DeltaTime();
    // Real (or virtual-clock) seconds since the previous frame, ignoring the time scale.
    static float UnscaledDeltaTime();
    // Multiplier of scaled time; 0 pauses scaled waits and tweens.
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled seconds since the host started.
    static double Seconds();
    // Unscaled seconds since the host started.
    static double UnscaledSeconds();
    // Frames begun since the host started; the first frame is 1.
    static int64_t FrameCount();

    // Host side: starts a new frame that lasted `unscaledDelta` seconds.
    static void BeginFrame(double unscaledDelta);
    // Host side: back to zero (a new host, a new test).
    static void Reset();
};

}  // namespace engine
