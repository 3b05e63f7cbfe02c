#pragma once
// The AdMob network as an ad provider, for banners, interstitials and rewarded videos, through
// the AdMob SDK. It prepares only the kinds whose ratio tables name its class, turns the SDK's
// events into results, and reports every failed interstitial or rewarded-video load to the ad
// server. Main thread only; the SDK's handlers only record outcomes that the waiting operations
// pick up once per frame.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/ads/AdOptions.h"
#include "game/ads/AdProvider.h"
#include "game/ads/AdProviderClass.h"
#include "game/ads/LoadState.h"
#include "platform/ads/AdMobSdk.h"

class AdMobProvider : public AdProvider {
public:
    static constexpr const char* OPTION_AD_SIZE = "ADMOB_AD_SIZE";
    static constexpr const char* OPTION_AD_POSITION = "ADMOB_AD_POSITION";
    static constexpr const char* OPTION_APP_ID = "ADMOB_APP_ID";
    static constexpr const char* OPTION_BANNER_UNIT_ID = "ADMOB_BANNER_UNIT_ID";
    static constexpr const char* OPTION_INTERSTITIAL_UNIT_ID = "ADMOB_INTERSTITIAL_UNIT_ID";
    static constexpr const char* OPTION_VIDEO_UNIT_ID = "ADMOB_VIDEO_UNIT_ID";
    // Identifiers of the network's test ads (published forms), used in development builds; they
    // never reach a paying ad unit.
    static const AdOptions& DEV_UNITID_OPTS();

    // The class object that ratio tables name.
    static const AdProviderClass& Class();

    std::optional<std::string> appId, bannerUnitId, interstitialUnitId, videoUnitId;
    bool useBanner = false, useInterstitial = false, useVideo = false;
    std::shared_ptr<platform::ads::AdMobBannerView> BannerView;
    LoadState BannerState = LoadState::NONE;
    std::shared_ptr<platform::ads::AdMobRewardedVideo> rewardBasedVideo;
    // The interstitial being loaded or loaded; none at first, after a close and after a failure.
    std::shared_ptr<platform::ads::AdMobInterstitial> InterstitialAd;
    // The outcome of InterstitialAd's load; none while it loads.
    std::optional<RewardResult> InterstitialLoadResult;
    std::function<void()> OnLoadError;

    AdMobProvider();
    ~AdMobProvider() override;

    std::string Id() const override { return "adMob"; }
    std::string ToString() const override { return "AdMobProvider"; }
    bool IsBannerShowing() const override { return _isBannerShowing; }
    // Reads the identifiers and starts the SDK; raises when the SDK cannot start.
    void Init(std::shared_ptr<const AdConfig> adConfig) override;
    void ShowBanner(bool show, std::function<void()> onLoadError = {}) override;
    engine::Task<RewardResult> ShowInterstitial() override;
    engine::Task<RewardResult> ShowRewardVideo() override;
    bool IsRewardVideoLoaded() const override;
    bool IsInterstitialLoaded() const override;
    engine::Task<RewardResult> LoadRewardVideo() override;
    // A failed load is dropped, so the next call makes and loads a new interstitial.
    engine::Task<RewardResult> LoadInterstitial() override;

private:
    void LoadBanner();
    // Posts "/admobError" with `message` as its text body; nobody waits for it.
    static void TrackLoadError(std::string message);
    static RewardResult FailureOf(const std::string& message);
    platform::ads::AdMobSdk& Sdk() const;

    std::shared_ptr<platform::ads::AdMobSdk> sdk_;
    bool started_ = false;
    bool _isBannerShowing = false;
    // Handlers hold this weakly, so an SDK event after the provider is gone does nothing.
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};
