#pragma once
// The game's own ad configuration: built once in the constructor, never changed afterwards,
// except the language name, which follows the current language on every read.
#include "game/ads/AdConfig.h"

class AppAdConfig : public AdConfig {
public:
    AppAdConfig();

    const RatioTable& BannerRatio() const override { return bannerRatio_; }
    const RatioTable& InterstitialRatio() const override { return interstitialRatio_; }
    const RatioTable& RewardVideoRatio() const override { return rewardVideoRatio_; }
    const AdOptions& Options() const override { return options_; }
    // The current language's name, read anew on every call.
    std::string Lang() const override;

private:
    AdOptions options_;
    RatioTable bannerRatio_;
    RatioTable interstitialRatio_;
    RatioTable rewardVideoRatio_;
};
