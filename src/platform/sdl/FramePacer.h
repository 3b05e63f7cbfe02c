#pragma once
// Waits between frames without spinning: sleeps to absolute deadlines on the monotonic clock, so
// a late wake-up never pushes the next deadline. On the way it wakes for input: as soon as the
// window system's connection has something to read where the host knows that connection, else
// every millisecond or so.
#include <functional>

namespace platform::sdl {

class FramePacer {
public:
    static constexpr double kWakeSeconds = 0.001;
    // The last stretch before a deadline is one exact sleep, not a wait for input.
    static constexpr double kFinalSeconds = 0.0003;

    // Seconds on the monotonic clock (CLOCK_MONOTONIC, the clock the display server stamps with).
    static double Now();
    // Sleeps until `deadline` (seconds of Now), calling `onWake` at each wake-up on the way
    // (when `inputFd` becomes readable, or about every kWakeSeconds without one) and once at the
    // end; returns early when `onWake` returns false.
    static void WaitUntil(double deadline, const std::function<bool()>& onWake, int inputFd = -1);
    // One sleep to `deadline`, whatever signals interrupt it.
    static void SleepUntil(double deadline);
};

}  // namespace platform::sdl
