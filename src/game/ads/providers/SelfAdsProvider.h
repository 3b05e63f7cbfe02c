#pragma once
// The maker's own house ads as one more ad provider, "selfAds": its banner is the overlay's house
// banner, its interstitials are fetched from the house-ad catalogue and shown in the overlay's
// panel. It has no rewarded videos. Main thread only.
#include <memory>

#include "engine/core/Object.h"
#include "game/ads/AdProvider.h"
#include "game/ads/AdProviderClass.h"

class SelfAd;
class SelfAdsController;

class SelfAdsProvider : public AdProvider {
public:
    // The class object that ratio tables name.
    static const AdProviderClass& Class();

    // The interstitial loaded and not yet shown; null at first.
    std::shared_ptr<SelfAd> InterstitialAd;

    std::string Id() const override { return "selfAds"; }
    std::string ToString() const override { return "SelfAdsProvider"; }
    bool IsBannerShowing() const override { return bannerShowing_; }
    // Takes the house-ad controller on the ad overlay's root; reads nothing from the configuration.
    void Init(std::shared_ptr<const AdConfig> adConfig) override;
    // Shows or hides the overlay's house banner; it never reports a load failure.
    void ShowBanner(bool show, std::function<void()> OnLoadError = {}) override;
    // Loads if needed, then shows the interstitial until the player closes it.
    engine::Task<RewardResult> ShowInterstitial() override;
    engine::Task<RewardResult> ShowRewardVideo() override;
    bool IsRewardVideoLoaded() const override { return false; }
    // Always false: the mediation layer goes through LoadInterstitial, which answers at once
    // when an ad is already loaded.
    bool IsInterstitialLoaded() const override { return false; }
    engine::Task<RewardResult> LoadRewardVideo() override;
    // SUCCESS when an interstitial is loaded (or already was); UNKNOWN_ERROR "Load Error" when
    // the catalogue has none; INTERNAL_ERROR when its picture cannot be downloaded.
    engine::Task<RewardResult> LoadInterstitial() override;

private:
    SelfAdsController* Controller() const;

    engine::WeakRef<SelfAdsController> _selfAdsController;
    bool bannerShowing_ = false;
};
