#pragma once
// The AdMob SDK's stand-in: every load is decided by the simulated network ("adMob", by ad
// kind), every full-screen show is a labelled placeholder in the overlay. Main thread only.
#include <memory>

#include "platform/ads/AdMobSdk.h"
#include "platform/ads/sim/SimulatedNetwork.h"

namespace platform::ads {

class SimulatedAdMobSdk : public AdMobSdk {
public:
    explicit SimulatedAdMobSdk(std::shared_ptr<const SimulationSettings> settings);

    void Initialize(const std::string& appId) override;
    std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& unitId, AdMobSize size,
                                                      AdMobPosition position) override;
    std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<AdMobRewardedVideo> RewardedVideo() override;

private:
    std::shared_ptr<SimulatedNetwork> network_;
    std::shared_ptr<AdMobRewardedVideo> rewarded_;
    bool initialized_ = false;
};

}  // namespace platform::ads
