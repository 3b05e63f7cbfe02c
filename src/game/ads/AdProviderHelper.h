#pragma once
// Loads with a time-out. These never raise: a load that does not finish in time gives TIMEOUT
// (cause "timeout: N") and runs on unobserved; a load that raises gives INTERNAL_ERROR with the
// error as cause.
#include <memory>

#include "engine/task/Task.h"
#include "game/ads/AdProvider.h"

class AdProviderHelper {
public:
    // Loads an interstitial, waiting at most `timeoutSeconds` of frame time (0 or less: no limit).
    static engine::Task<RewardResult> LoadInterstitialWithTimeout(
        std::shared_ptr<AdProvider> provider, int timeoutSeconds = 0);
    // Loads a rewarded video, waiting at most `timeoutSeconds` of frame time (0 or less: no limit).
    static engine::Task<RewardResult> LoadRewardVideoWithTimeout(
        std::shared_ptr<AdProvider> provider, int timeoutSeconds = 0);
};
