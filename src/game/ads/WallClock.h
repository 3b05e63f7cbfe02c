#pragma once
// The wall clock as an absolute instant. Tests replace it with a clock they move by hand, so that
// "five minutes later" is checked without waiting. Main thread only.
#include <chrono>
#include <functional>

class WallClock {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    // The current instant.
    static TimePoint Now();
    // Replaces the clock; an empty function restores the system clock.
    static void SetSource(std::function<TimePoint()> source);
};
