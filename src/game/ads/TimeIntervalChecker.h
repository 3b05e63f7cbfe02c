#pragma once
// Allows an interstitial when more than `interval` seconds of wall-clock time have passed since
// the last allowed (and counted) request.
#include <cstdint>

#include "engine/core/WallClock.h"
#include "game/ads/AdManager.h"

class AdManager::TimeIntervalChecker : public AdManager::IIntervalChecker {
public:
    // `initialSecond` seconds count as already passed at construction.
    explicit TimeIntervalChecker(int32_t intervalSeconds, int32_t initialSecond = 0);

    // True when more than `interval` seconds have passed; with `update`, a true answer moves the
    // mark to now.
    bool IsAvailableShow(bool update = true) override;

    int32_t interval;
    double lastTime;  // engine::WallClock::Now() of the last allowed request
};
