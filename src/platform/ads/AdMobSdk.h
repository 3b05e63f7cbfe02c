#pragma once
// What the game's AdMob provider uses of the AdMob SDK: initialisation, a banner view, one
// interstitial object per load attempt and the single shared rewarded-video object. Every event
// is raised on the main loop, whatever thread the SDK worked on, and never from inside the call
// that caused it. Handlers are attached and detached through the events' listener ids.
#include <memory>
#include <string>

#include "engine/core/Event.h"

namespace platform::ads {

// A plain ad request: no targeting, no extras.
struct AdMobRequest {};

struct AdMobSize {
    int width = 320;
    int height = 50;
};

enum class AdMobPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

class AdMobBannerView {
public:
    virtual ~AdMobBannerView() = default;
    virtual void LoadAd(const AdMobRequest& request) = 0;
    // Show and hide work in any load state.
    virtual void Show() = 0;
    virtual void Hide() = 0;

    engine::Event<> OnAdLoaded;                          // after each successful load
    engine::Event<const std::string&> OnAdFailedToLoad;  // after each failed load, with why
};

class AdMobInterstitial {
public:
    virtual ~AdMobInterstitial() = default;
    virtual void LoadAd(const AdMobRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    engine::Event<> OnAdLoaded;                          // exactly one of these two per load
    engine::Event<const std::string&> OnAdFailedToLoad;  // with the network's message
    engine::Event<> OnAdClosed;                          // the player dismissed the shown ad
};

class AdMobRewardedVideo {
public:
    virtual ~AdMobRewardedVideo() = default;
    virtual void LoadAd(const AdMobRequest& request, const std::string& unitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    engine::Event<> OnAdLoaded;                          // exactly one of these two per load
    engine::Event<const std::string&> OnAdFailedToLoad;  // with the network's message
    engine::Event<> OnAdRewarded;                        // during a show: the reward was earned
    engine::Event<> OnAdClosed;                          // then: the video was dismissed
};

class AdMobSdk {
public:
    virtual ~AdMobSdk() = default;
    // Called once, before any ad object is made. Raises when the SDK cannot start.
    virtual void Initialize(const std::string& appId) = 0;
    virtual std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& unitId,
                                                              AdMobSize size,
                                                              AdMobPosition position) = 0;
    // A new object; one per load attempt.
    virtual std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& unitId) = 0;
    // The one rewarded-video object of the process.
    virtual std::shared_ptr<AdMobRewardedVideo> RewardedVideo() = 0;
};

}  // namespace platform::ads
