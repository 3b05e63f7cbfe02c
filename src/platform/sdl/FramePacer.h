#pragma once
// Waits between frames without spinning: sleeps to absolute deadlines on the monotonic clock, so
// a late wake-up never pushes the next deadline, and wakes every millisecond or so on the way to
// let the host read input.
#include <functional>

namespace platform::sdl {

class FramePacer {
public:
    static constexpr double kWakeSeconds = 0.001;

    // Seconds on the monotonic clock (CLOCK_MONOTONIC, the clock the display server stamps with).
    static double Now();
    // Sleeps until `deadline` (seconds of Now), calling `onWake` at each wake-up on the way
    // (about every kWakeSeconds) and once at the end; returns early when `onWake` returns false.
    static void WaitUntil(double deadline, const std::function<bool()>& onWake);
    // One sleep to `deadline`, whatever signals interrupt it.
    static void SleepUntil(double deadline);
};

}  // namespace platform::sdl
