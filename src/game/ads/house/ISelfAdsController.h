#pragma once
// What the ad manager asks of the house-ad controller that lives on the ad overlay: the built-in
// house interstitial and the colour behind it. The controller is a component; the manager finds
// it among the overlay's objects through this interface.
#include <memory>

#include "engine/core/Math.h"
#include "engine/task/Task.h"

class SelfAd;

class ISelfAdsController {
public:
    virtual ~ISelfAdsController() = default;
    // Shows `ad`, or the built-in house interstitial when `ad` is null; ends when the player has
    // closed the panel.
    virtual engine::Task<void> ShowInterstitial(std::shared_ptr<SelfAd> ad) = 0;
    // The colour of the interstitial panel's background image.
    virtual engine::Color InterstitialBackground() const = 0;
    virtual void SetInterstitialBackground(engine::Color color) = 0;
};
