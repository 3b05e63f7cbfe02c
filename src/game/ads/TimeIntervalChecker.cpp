#include "game/ads/TimeIntervalChecker.h"

AdManager::TimeIntervalChecker::TimeIntervalChecker(int32_t intervalSeconds, int32_t initialSecond)
    : interval(intervalSeconds), lastTime(engine::WallClock::Now() - initialSecond) {}

bool AdManager::TimeIntervalChecker::IsAvailableShow(bool update) {
    const double now = engine::WallClock::Now();
    const bool available = now - lastTime > interval;
    if (available && update) lastTime = now;
    return available;
}
