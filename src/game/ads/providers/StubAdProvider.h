#pragma once
// Common ground of the network and house providers until their own behaviour is built: it has no
// ads (every load and show ends at once with NOFILL, cause "not available") and only mirrors the
// banner flag. Each provider keeps its own Id, so configurations and ratio documents can name it.
#include "game/ads/AdProvider.h"

class StubAdProvider : public AdProvider {
public:
    bool IsBannerShowing() const override { return bannerShowing_; }
    void Init(std::shared_ptr<const AdConfig>) override {}
    void ShowBanner(bool show, std::function<void()>) override { bannerShowing_ = show; }
    engine::Task<RewardResult> ShowInterstitial() override { return NotAvailable(); }
    engine::Task<RewardResult> ShowRewardVideo() override { return NotAvailable(); }
    bool IsRewardVideoLoaded() const override { return false; }
    bool IsInterstitialLoaded() const override { return false; }
    engine::Task<RewardResult> LoadRewardVideo() override { return NotAvailable(); }
    engine::Task<RewardResult> LoadInterstitial() override { return NotAvailable(); }

private:
    static engine::Task<RewardResult> NotAvailable() {
        return engine::Task<RewardResult>::FromResult(
            RewardResult(AdsStatus::NOFILL, AdCause("not available")));
    }
    bool bannerShowing_ = false;
};
