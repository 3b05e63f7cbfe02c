// AdManager: the interstitial and rewarded-video flows.
//
// A flow may outlive the manager only at process end; after every wait it checks that the manager
// still lives before touching it, and ends with INTERNAL_ERROR otherwise.
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/task/TaskState.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdProviderHelper.h"
#include "game/ads/house/ISelfAdsController.h"

namespace {
RewardResult ManagerGone() {
    return RewardResult(AdsStatus::INTERNAL_ERROR, "ad manager destroyed");
}

// Call only from inside a catch block: the text comes from the exception being handled.
void LogError(const std::string& what) {
    engine::Log::Write("error: " + what + ": " + engine::DescribeError(std::current_exception()));
}
}  // namespace

// The local shared_ptr keeps the provider alive through the wait even if a ratio update replaces
// the picker meanwhile.
engine::Task<RewardResult> AdManager::PreLoadInterstitial() {
    ProviderPtr provider = interstitialPicker_->Current();  // an empty picker faults the task
    co_return co_await provider->LoadInterstitial();
}

engine::Task<RewardResult> AdManager::PreloadRewardVideo() {
    ProviderPtr provider = rewardVideoPicker_->Current();
    co_return co_await provider->LoadRewardVideo();
}

bool AdManager::IsAvailableShowInterstitial() const {
    if (disableAd_) return false;
    // Passing false leaves the checker's count or time mark alone, so polling does not use up a
    // turn.
    return intervalChecker_->IsAvailableShow(false);
}

void AdManager::PreloadNext(AdPicker& picker, const ProviderPtr& shown, bool interstitial) {
    // The show has ended and its result stands whatever happens here: a failure to pick or to
    // start the preload is logged, never passed on (it would lose a reward already earned).
    try {
        ProviderPtr next = picker.PickNext();
        if (next == shown) return;
        engine::Task<RewardResult> preload =
            interstitial ? next->LoadInterstitial() : next->LoadRewardVideo();
        // The result is dropped; the try covers picking and starting, not what the detached load
        // does later.
        preload.Forget();
    } catch (...) {
        LogError("preload after show");
    }
}

engine::Task<RewardResult> AdManager::ShowInterstitial(bool ignoreIntervalChecker,
                                                       bool ignoreDisable, int timeoutSeconds,
                                                       bool isRewardVideoFallback) {
    engine::WeakRef<AdManager> self(this);
    // SUCCESS here means that nothing was shown. Disabled ads are tested first, so such a request
    // does not reach the interval checker or count towards its limit.
    if (!ignoreDisable && disableAd_) co_return RewardResult(AdsStatus::SUCCESS);
    if (!ignoreIntervalChecker && !intervalChecker_->IsAvailableShow(true))
        co_return RewardResult(AdsStatus::SUCCESS);

    // A list of its own: a ratio update during the loads changes the picker but not the order
    // being walked.
    std::vector<ProviderPtr> order = interstitialPicker_->GetShuffleList();
    ProviderPtr loaded;
    for (const ProviderPtr& provider : order) {
        if (provider->IsInterstitialLoaded()) {
            loaded = provider;
            break;
        }
        RewardResult result =
            co_await AdProviderHelper::LoadInterstitialWithTimeout(provider, timeoutSeconds);
        if (!self) co_return ManagerGone();
        if (result.Status() == AdsStatus::SUCCESS) {
            loaded = provider;
            break;
        }
    }

    if (loaded) {
        RewardResult shown = co_await loaded->ShowInterstitial();
        if (AdManager* manager = self.Get())
            manager->PreloadNext(*manager->interstitialPicker_, loaded, true);
        co_return shown;
    }
    // As a fallback for a reward the house ad is skipped, and NOFILL lets ShowRewardVideo decide
    // the outcome.
    if (isRewardVideoFallback) co_return RewardResult(AdsStatus::NOFILL);

    ISelfAdsController* house = SelfAdsController();
    // Throwing faults the returned task, so the caller meets the error when awaiting it.
    if (!house) throw std::runtime_error("the ad overlay has no house-ad controller");
    co_await house->ShowInterstitial(nullptr);
    co_return RewardResult(AdsStatus::SUCCESS);
}

engine::Task<RewardResult> AdManager::ShowRewardVideo(int timeoutSeconds, bool ignoreDisable,
                                                      bool interstitialFallback, bool allowNoFill) {
    engine::WeakRef<AdManager> self(this);
    if (!ignoreDisable && disableAd_) co_return RewardResult(AdsStatus::SUCCESS);

    std::vector<ProviderPtr> order = rewardVideoPicker_->GetShuffleList();
    ProviderPtr loaded;
    bool noFill = false;
    for (const ProviderPtr& provider : order) {
        if (provider->IsRewardVideoLoaded()) {
            loaded = provider;
            break;
        }
        RewardResult result =
            co_await AdProviderHelper::LoadRewardVideoWithTimeout(provider, timeoutSeconds);
        if (!self) co_return ManagerGone();
        // Kept for the whole walk: if one provider answers NOFILL and the next fails otherwise,
        // `allowNoFill` still ends the flow in SUCCESS when no interstitial fallback is asked for.
        if (result.Status() == AdsStatus::NOFILL) noFill = true;
        if (result.Status() == AdsStatus::SUCCESS) {
            loaded = provider;
            break;
        }
    }

    if (loaded) {
        bool stable = co_await CheckNetworkStable();
        if (!self) co_return ManagerGone();
        // An unstable network skips the video although it is loaded, and the flow goes on as if
        // none had loaded.
        if (stable) {
            RewardResult shown = co_await loaded->ShowRewardVideo();
            AdManager* manager = self.Get();
            if (manager) manager->PreloadNext(*manager->rewardVideoPicker_, loaded, false);
            // A CANCEL is final and is not replaced by an interstitial. Other failures go on only
            // if a fallback was asked for and the manager still lives.
            if (shown.Status() == AdsStatus::SUCCESS || shown.Status() == AdsStatus::CANCEL ||
                !interstitialFallback || !manager)
                co_return shown;
        }
    }

    if (!interstitialFallback) {
        co_return RewardResult(allowNoFill && noFill ? AdsStatus::SUCCESS
                                                     : AdsStatus::INTERNAL_ERROR);
    }
    AdManager* manager = self.Get();
    if (!manager) co_return ManagerGone();
    // The first true bypasses the interval limit and leaves its count alone; the last keeps the
    // house ad out, so NOFILL comes back when no provider can load.
    RewardResult fallback =
        co_await manager->ShowInterstitial(true, ignoreDisable, timeoutSeconds, true);
    if (fallback.Status() == AdsStatus::NOFILL) noFill = true;
    // A NOFILL from either stage is enough. If each reward load times out and the interstitial
    // answers NOFILL, the result is SUCCESS with `allowNoFill` and NOFILL without it.
    if (allowNoFill && noFill) co_return RewardResult(AdsStatus::SUCCESS);
    co_return fallback;
}
