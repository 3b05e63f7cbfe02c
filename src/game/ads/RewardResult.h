#pragma once
// The outcome of every ad operation: a status and an optional cause. Never changed after it is
// made, so copies can be handed around freely.
#include <string>

#include "game/ads/AdCause.h"
#include "game/ads/AdsStatus.h"

class RewardResult {
public:
    // A result with `status` and, optionally, why.
    explicit RewardResult(AdsStatus status, AdCause cause = {})
        : Status(status), Cause(std::move(cause)) {}

    const AdsStatus Status;
    const AdCause Cause;

    // "RewardResult(NOFILL)" or "RewardResult(TIMEOUT, timeout: 10)", for the debug log.
    std::string ToString() const;
};
