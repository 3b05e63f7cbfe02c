#pragma once
// The outcome of every ad operation: a status and an optional cause. A value: it can be copied and
// replaced whole, but neither part of a result can be changed once it is made.
#include <string>

#include "game/ads/AdCause.h"
#include "game/ads/AdsStatus.h"

class RewardResult {
public:
    // A result with `status` and, optionally, why.
    explicit RewardResult(AdsStatus status, AdCause cause = {})
        : status_(status), cause_(std::move(cause)) {}

    // The outcome.
    AdsStatus Status() const { return status_; }
    // Why; empty when nothing more is known.
    const AdCause& Cause() const { return cause_; }

    // "RewardResult(NOFILL)" or "RewardResult(TIMEOUT, timeout: 10)", for the debug log.
    std::string ToString() const;

private:
    AdsStatus status_;
    AdCause cause_;
};
