/*
 * Reads the standard clocks unless a replacement function has been set for that reading.
 */
#include "engine/core/WallClock.h"

#include <chrono>

namespace engine {
namespace {
struct Sources {
    std::function<double()> now, unixNow;
};
Sources& S() {
    // Allocated once and never destroyed, so code that runs during exit can still read it.
    static auto& s = *new Sources;
    return s;
}
}  // namespace

double WallClock::Now() {
    if (S().now) return S().now();
    using namespace std::chrono;
    // steady_clock does not jump when the system time is changed.
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double WallClock::UnixNow() {
    if (S().unixNow) return S().unixNow();
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

void WallClock::SetSourceForTests(std::function<double()> source,
                                  std::function<double()> unixSource) {
    S().now = std::move(source);
    S().unixNow = std::move(unixSource);
}

}  // namespace engine
