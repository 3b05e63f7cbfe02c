#include "platform/sdl/FramePacer.h"

#include <time.h>

#include <cerrno>
#include <cmath>

namespace platform::sdl {

double FramePacer::Now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

void FramePacer::SleepUntil(double deadline) {
    timespec ts{};
    double seconds = std::floor(deadline);
    ts.tv_sec = static_cast<time_t>(seconds);
    ts.tv_nsec = static_cast<long>((deadline - seconds) * 1e9);
    if (ts.tv_nsec >= 1000000000L) ts.tv_nsec = 999999999L;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

void FramePacer::WaitUntil(double deadline, const std::function<bool()>& onWake) {
    // Wake-ups on a grid of whole milliseconds from the deadline back, so the last one is the
    // deadline.
    for (double now = Now(); now < deadline; now = Now()) {
        double steps = std::floor((deadline - now) / kWakeSeconds);
        SleepUntil(deadline - steps * kWakeSeconds);
        if (!onWake()) return;
    }
}

}  // namespace platform::sdl
