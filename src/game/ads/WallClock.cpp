#include "game/ads/WallClock.h"

namespace {
std::function<WallClock::TimePoint()>& Source() {
    static std::function<WallClock::TimePoint()> source;
    return source;
}
}  // namespace

WallClock::TimePoint WallClock::Now() {
    auto& source = Source();
    return source ? source() : std::chrono::system_clock::now();
}

void WallClock::SetSource(std::function<TimePoint()> source) {
    Source() = std::move(source);
}
