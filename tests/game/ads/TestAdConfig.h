#pragma once
// An ad configuration whose ratio tables and options a test (or a benchmark) fills in by hand.
#include <string>

#include "game/ads/AdConfig.h"

namespace adtest {

class TestAdConfig : public AdConfig {
public:
    const RatioTable& BannerRatio() const override { return banner; }
    const RatioTable& InterstitialRatio() const override { return interstitial; }
    const RatioTable& RewardVideoRatio() const override { return reward; }
    const AdOptions& Options() const override { return options; }
    std::string Lang() const override { return "English"; }

    RatioTable banner, interstitial, reward;
    AdOptions options{{"APP_ID", std::string("Lumivale")}};
};

}  // namespace adtest
