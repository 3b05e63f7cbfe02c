#pragma once
// Frame time. The host advances it once per frame; everyone else only reads it.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds since the previous frame (unscaled delta times the time scale).
    static float DeltaTime();
    // Seconds of the game world since the previous frame, ignoring the time scale: the frame's
    // length, or 0 while the world is paused.
    static float UnscaledDeltaTime();
    // Real (or virtual-clock) seconds since the previous frame, paused world or not: for the few
    // things that must move while the world stands still (the pause menu, button fades).
    static float RealDeltaTime();
    // Multiplier of scaled time; 0 pauses scaled waits and tweens.
    static float TimeScale();
    static void SetTimeScale(float scale);
    // Scaled seconds since the host started.
    static double Seconds();
    // Unscaled seconds since the host started: the host clock, the base of input timestamps and
    // of the audio clock. It runs on while the world is paused.
    static double UnscaledSeconds();
    // Unscaled seconds the game world has run: UnscaledSeconds less every paused frame. Unscaled
    // waits count this time.
    static double WorldUnscaledSeconds();
    // Whether this frame runs with the world paused: its scaled and unscaled time stand still
    // (see WorldPause). A pause asked for takes effect with the next frame, so every part of a
    // frame sees the same world whatever order it runs in.
    static bool WorldPaused();
    // The pause asked for, from the next frame on.
    static bool WorldPauseAsked();
    static void SetWorldPaused(bool paused);
    // Frames begun since the host started; the first frame is 1.
    static int64_t FrameCount();

    // Host side: starts a new frame that lasted `unscaledDelta` seconds.
    static void BeginFrame(double unscaledDelta);
    // Host side: back to zero (a new host, a new test).
    static void Reset();
};

}  // namespace engine
