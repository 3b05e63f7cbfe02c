#pragma once
// Stands in for the house-ad controller on the ad overlay until the house ads are built: it shows
// no picture, logs the request and ends the interstitial at once, as if the player had closed it.
#include "engine/core/Component.h"
#include "game/ads/house/ISelfAdsController.h"

class PlaceholderSelfAdsController : public engine::Component, public ISelfAdsController {
public:
    engine::Task<void> ShowInterstitial(std::shared_ptr<SelfAd> ad) override;
    engine::Color InterstitialBackground() const override { return background_; }
    void SetInterstitialBackground(engine::Color color) override { background_ = color; }

private:
    engine::Color background_ = engine::Color(0, 0, 0, 0.8f);
};
