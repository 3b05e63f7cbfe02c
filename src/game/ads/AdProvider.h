#pragma once
// What every ad provider offers the ad manager. All calls come from the main thread. The loads and
// shows return tasks that end with a RewardResult; a load may also end with a raised error, which
// the manager turns into INTERNAL_ERROR.
#include <functional>
#include <memory>
#include <string>

#include "engine/task/Task.h"
#include "game/ads/RewardResult.h"

class AdConfig;

class AdProvider {
public:
    virtual ~AdProvider() = default;

    // The provider's short name, unique among providers; the ad server's ratio tables use it.
    virtual std::string Id() const = 0;
    // Whether this provider is showing (or loading to show) its banner.
    virtual bool IsBannerShowing() const = 0;
    // One-time set-up from the configuration; called once, before any other call.
    virtual void Init(std::shared_ptr<const AdConfig> adConfig) = 0;
    // Shows (loading first if needed) or hides the banner; `OnLoadError` runs if a load fails.
    virtual void ShowBanner(bool show, std::function<void()> OnLoadError = {}) = 0;
    // Shows the loaded interstitial; ends when the player has closed it.
    virtual engine::Task<RewardResult> ShowInterstitial() = 0;
    // Shows the loaded rewarded video: SUCCESS when the reward was earned, CANCEL when closed
    // early.
    virtual engine::Task<RewardResult> ShowRewardVideo() = 0;
    // A rewarded video is ready to be shown now.
    virtual bool IsRewardVideoLoaded() const = 0;
    // An interstitial is ready to be shown now.
    virtual bool IsInterstitialLoaded() const = 0;
    // Loads a rewarded video: SUCCESS once ready, NOFILL when the network has none.
    virtual engine::Task<RewardResult> LoadRewardVideo() = 0;
    // Loads an interstitial: SUCCESS once ready, NOFILL when the network has none.
    virtual engine::Task<RewardResult> LoadInterstitial() = 0;

    // The provider's text form in logs and picker dumps; its Id unless a provider says otherwise.
    virtual std::string ToString() const { return Id(); }
};
