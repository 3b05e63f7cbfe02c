#pragma once
// The Unity Ads network as an ad provider, for interstitials and rewarded videos (no banners),
// through the Unity Ads SDK. It never asks the SDK to load: the SDK readies its placements by
// itself, so loads succeed at once and readiness matters only for a show, whose outcome arrives
// through the SDK's listener. Main thread only.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/AdProvider.h"
#include "game/ads/AdProviderClass.h"
#include "platform/ads/UnityAdsSdk.h"

class UnityAdsProvider : public AdProvider, public platform::ads::UnityAdsListener {
public:
    static constexpr const char* GAME_ID = "GAME_ID";
    static constexpr const char* REWARD_PLACEMENT_ID = "UNITY_REWARD_PLACEMENT_ID";
    static constexpr const char* INTERSTITIAL_PLACEMENT_ID = "UNITY_INTERSTITIAL_PLACEMENT_ID";

    // The class object that ratio tables name.
    static const AdProviderClass& Class();

    std::optional<std::string> RewardPlacementId;
    std::optional<std::string> InterstitialPlacementId;
    // Outcomes of finished shows that no show has collected yet, by placement.
    std::map<std::string, RewardResult> results;

    ~UnityAdsProvider() override;

    std::string Id() const override { return "unity"; }
    std::string ToString() const override { return "UnityAdsProvider"; }
    bool IsBannerShowing() const override { return false; }
    // Starts the SDK (test mode in development) and listens to it; raises when it cannot start.
    void Init(std::shared_ptr<const AdConfig> adConfig) override;
    // Banners are not supported: raises std::logic_error.
    void ShowBanner(bool show, std::function<void()> onLoadError = {}) override;
    engine::Task<RewardResult> ShowInterstitial() override;
    engine::Task<RewardResult> ShowRewardVideo() override;
    bool IsRewardVideoLoaded() const override;
    bool IsInterstitialLoaded() const override;
    engine::Task<RewardResult> LoadRewardVideo() override;
    engine::Task<RewardResult> LoadInterstitial() override;

    void OnUnityAdsReady(const std::string&) override {}
    void OnUnityAdsDidError(const std::string&) override {}
    void OnUnityAdsDidStart(const std::string&) override {}
    // Stores the show's outcome for the waiting show; an unknown result stores nothing.
    void OnUnityAdsDidFinish(const std::string& placementId,
                             platform::ads::UnityShowResult showResult) override;

private:
    engine::Task<RewardResult> Show(std::optional<std::string> placementId);
    engine::Task<RewardResult> Load(const std::optional<std::string>& placementId);
    bool IsLoaded(const std::optional<std::string>& placementId) const;

    std::shared_ptr<platform::ads::UnityAdsSdk> sdk_;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
