/*
 * Bridges Unity Ads' listener interface to awaitable shows. Init starts the SDK, registers this
 * object as a listener and reads the two placement identifiers. Show checks readiness, starts the
 * ad and waits until OnUnityAdsDidFinish has put an outcome for that placement into results, then
 * takes it out. Interstitials and rewarded videos differ only in the placement they pass.
 */
#include "game/ads/providers/UnityAdsProvider.h"

#include <stdexcept>

#include "engine/task/Waits.h"
#include "game/ads/AdConfig.h"
#include "game/ads/DictUtil.h"
#include "platform/ads/AdNetworkSdks.h"

const AdProviderClass& UnityAdsProvider::Class() {
    return ProviderClassOf<UnityAdsProvider>("UnityAdsProvider");
}

// The SDK was given a plain pointer to this object, so it has to be withdrawn before the object
// goes. After a failed Init sdk_ is null and nothing was registered.
UnityAdsProvider::~UnityAdsProvider() {
    if (sdk_) sdk_->RemoveListener(this);
}

void UnityAdsProvider::Init(std::shared_ptr<const AdConfig> adConfig) {
    std::optional<std::string> gameId = DictUtil::GetAsString(adConfig->Options(), GAME_ID);
    sdk_ = platform::ads::AdNetworkSdks::Unity();
    try {
        sdk_->Initialize(gameId.value_or(""), adConfig->IsDevelopment());
    } catch (...) {
        sdk_.reset();  // its shows then fail as this provider's own
        throw;
    }
    // Comes after Initialize succeeded, so a failed start leaves no registration behind.
    sdk_->AddListener(this);
    RewardPlacementId = DictUtil::GetAsString(adConfig->Options(), REWARD_PLACEMENT_ID);
    InterstitialPlacementId = DictUtil::GetAsString(adConfig->Options(), INTERSTITIAL_PLACEMENT_ID);
}

void UnityAdsProvider::ShowBanner(bool, std::function<void()>) {
    throw std::logic_error("Unity Ads has no banners");
}

engine::Task<RewardResult> UnityAdsProvider::ShowInterstitial() {
    return Show(InterstitialPlacementId);
}
engine::Task<RewardResult> UnityAdsProvider::ShowRewardVideo() {
    return Show(RewardPlacementId);
}
bool UnityAdsProvider::IsRewardVideoLoaded() const {
    return IsLoaded(RewardPlacementId);
}
bool UnityAdsProvider::IsInterstitialLoaded() const {
    return IsLoaded(InterstitialPlacementId);
}
engine::Task<RewardResult> UnityAdsProvider::LoadRewardVideo() {
    return Load(RewardPlacementId);
}
engine::Task<RewardResult> UnityAdsProvider::LoadInterstitial() {
    return Load(InterstitialPlacementId);
}

engine::Task<RewardResult> UnityAdsProvider::Load(const std::optional<std::string>&) {
    return engine::Task<RewardResult>::FromResult(RewardResult(AdsStatus::SUCCESS));
}

// Without a started SDK this is false, which makes Show return its "ad is not loaded." result
// instead of dereferencing null. A missing identifier is asked for as an empty name.
bool UnityAdsProvider::IsLoaded(const std::optional<std::string>& placementId) const {
    return sdk_ && sdk_->IsReady(placementId.value_or(""));
}

// Takes the identifier by value so the coroutine has its own copy across the wait. The outcome is
// matched by placement name, so an interstitial's result cannot answer a show of a different
// placement.
engine::Task<RewardResult> UnityAdsProvider::Show(std::optional<std::string> placementId) {
    const std::string placement = placementId.value_or("");
    if (!IsLoaded(placementId))
        co_return RewardResult(AdsStatus::UNKNOWN_ERROR, AdCause("ad is not loaded."));
    std::weak_ptr<int> life = life_;
    sdk_->Show(placement);
    auto finished = engine::WaitUntil(
        [this, life, placement] { return life.expired() || results.contains(placement); });
    co_await finished;
    // The wait also ends when the provider is destroyed; this test must come before results is
    // touched.
    if (life.expired()) throw std::runtime_error("the Unity Ads provider went away");
    // Removing the entry matters: left in place, it would end the next show's wait for this
    // placement immediately with the old outcome.
    auto found = results.find(placement);
    RewardResult result = found->second;
    results.erase(found);
    co_return result;
}

void UnityAdsProvider::OnUnityAdsDidFinish(const std::string& placementId,
                                           platform::ads::UnityShowResult showResult) {
    using platform::ads::UnityShowResult;
    std::optional<RewardResult> stored;
    switch (showResult) {
        case UnityShowResult::Finished:
            stored = RewardResult(AdsStatus::SUCCESS);
            break;
        case UnityShowResult::Skipped:
            stored = RewardResult(AdsStatus::CANCEL);
            break;
        case UnityShowResult::Failed:
            stored = RewardResult(AdsStatus::INTERNAL_ERROR, AdCause("failed"));
            break;
    }
    // Keeps one outcome per placement, the newest replacing an uncollected one. For example, a
    // skipped video is stored as CANCEL, and the waiting Show returns that.
    if (stored) results.insert_or_assign(placementId, *stored);
}
