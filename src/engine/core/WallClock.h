#pragma once
// The one real-time clock the game measures durations with (not frame time): the splash screen's
// wait and the ad interval cap both read it. Tests replace it so that "1.45 s later" or "301
// seconds later" is checked without waiting.
#include <functional>

namespace engine {

class WallClock {
public:
    // Seconds since an arbitrary fixed point (monotonic unless a test says otherwise).
    static double Now();
    // Seconds since the Unix epoch (for dates: cache expiry, interval caps across runs).
    static double UnixNow();
    // Replaces both readings with `source` (monotonic) and `unixSource`; nullptr restores them.
    static void SetSourceForTests(std::function<double()> source,
                                  std::function<double()> unixSource = nullptr);
};

}  // namespace engine
