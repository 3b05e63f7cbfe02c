#pragma once
// A provider that never has an ad: every load and show ends at once with NOFILL, banners show
// nothing. It stands in for banners in the game's configuration and for a ratio table that names no
// known provider.
#include <memory>

#include "game/ads/AdProvider.h"
#include "game/ads/AdProviderClass.h"

class NopAdProvider : public AdProvider {
public:
    // The shared instance, made on first use.
    static const std::shared_ptr<NopAdProvider>& Instance();
    // The class object that ratio tables name.
    static const AdProviderClass& Class();

    std::string Id() const override { return "nop"; }
    bool IsBannerShowing() const override { return false; }
    void Init(std::shared_ptr<const AdConfig>) override {}
    void ShowBanner(bool, std::function<void()>) override {}
    engine::Task<RewardResult> ShowInterstitial() override { return NoFill(); }
    engine::Task<RewardResult> ShowRewardVideo() override { return NoFill(); }
    bool IsRewardVideoLoaded() const override { return false; }
    bool IsInterstitialLoaded() const override { return false; }
    engine::Task<RewardResult> LoadRewardVideo() override { return NoFill(); }
    engine::Task<RewardResult> LoadInterstitial() override { return NoFill(); }
    std::string ToString() const override { return "NopAdProvider"; }

private:
    static engine::Task<RewardResult> NoFill() {
        return engine::Task<RewardResult>::FromResult(RewardResult(AdsStatus::NOFILL));
    }
};
