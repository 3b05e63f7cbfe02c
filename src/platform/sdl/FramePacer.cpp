#include "platform/sdl/FramePacer.h"

#include <poll.h>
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

void FramePacer::WaitUntil(double deadline, const std::function<bool()>& onWake, int inputFd) {
    int busyWakes = 0;  // readable at once although just read: a connection that does not settle
    for (double now = Now(); now < deadline; now = Now()) {
        const double left = deadline - now;
        if (inputFd >= 0 && busyWakes < 100 && left > kFinalSeconds) {
            pollfd watch{inputFd, POLLIN, 0};
            const double wait = left - kFinalSeconds;
            timespec ts{static_cast<time_t>(wait),
                        static_cast<long>((wait - std::floor(wait)) * 1e9)};
            const int ready = ppoll(&watch, 1, &ts, nullptr);
            busyWakes = ready > 0 && Now() - now < 2e-5 ? busyWakes + 1 : 0;
        } else {
            // Wake-ups on a grid of whole milliseconds from the deadline back, so the last one is
            // the deadline itself.
            double steps = std::floor(left / kWakeSeconds);
            SleepUntil(deadline - steps * kWakeSeconds);
        }
        if (!onWake()) return;
    }
}

}  // namespace platform::sdl
