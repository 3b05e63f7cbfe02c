#include "game/ads/TimeIntervalChecker.h"

AdManager::TimeIntervalChecker::TimeIntervalChecker(int32_t intervalSeconds, int32_t initialSecond)
    : interval(intervalSeconds), lastTime(WallClock::Now() - std::chrono::seconds(initialSecond)) {}

bool AdManager::TimeIntervalChecker::IsAvailableShow(bool update) {
    WallClock::TimePoint now = WallClock::Now();
    bool available = (now - lastTime) > std::chrono::seconds(interval);
    if (available && update) lastTime = now;
    return available;
}
