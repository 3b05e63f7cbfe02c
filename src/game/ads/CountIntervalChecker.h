#pragma once
// Allows an interstitial on every `interval`-th counted request.
#include <cstdint>

#include "game/ads/AdManager.h"

class AdManager::CountIntervalChecker : public AdManager::IIntervalChecker {
public:
    explicit CountIntervalChecker(int32_t everyNth, int32_t initial = 0)
        : interval(everyNth), callCount(initial) {}

    // True when this request's number is a multiple of `interval`; an interval of 0 allows nothing.
    bool IsAvailableShow(bool update = true) override;

    int32_t interval;
    int32_t callCount;
};
