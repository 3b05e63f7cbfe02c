#pragma once
// A scripted AdMob SDK for tests: each load's outcome and its delay in frame time come from the
// test's script (a load with nothing scripted fills in the next frame); shows wait for the test
// to call Reward and Close. Records every call. Main thread only.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ads/AdMobSdk.h"

namespace platform::ads {

// How one scripted load answers.
struct ScriptedLoad {
    double after = 0;                    // frame seconds; the answer comes a frame later at least
    std::optional<std::string> failure;  // the failure message; none fills
    bool never = false;                  // no answer at all

    static ScriptedLoad Fill(double after = 0) { return {after, std::nullopt, false}; }
    static ScriptedLoad Fail(std::string message, double after = 0) {
        return {after, std::move(message), false};
    }
    static ScriptedLoad Never() { return {0, std::nullopt, true}; }
};

class ScriptedAdMobSdk : public AdMobSdk {
public:
    class Banner : public AdMobBannerView {
    public:
        Banner(ScriptedAdMobSdk& sdk, std::string unit, AdMobSize bannerSize, AdMobPosition at)
            : unitId(std::move(unit)), size(bannerSize), position(at), sdk_(sdk) {}
        void LoadAd(const AdMobRequest&) override;
        void Show() override { shown = true; }
        void Hide() override { shown = false; }
        std::string unitId;
        AdMobSize size;
        AdMobPosition position;
        int loads = 0;
        bool shown = false;

    private:
        ScriptedAdMobSdk& sdk_;
    };

    class Interstitial : public AdMobInterstitial {
    public:
        Interstitial(ScriptedAdMobSdk& sdk, std::string unit)
            : unitId(std::move(unit)), sdk_(sdk) {}
        void LoadAd(const AdMobRequest&) override;
        bool IsLoaded() const override { return loaded; }
        void Show() override { shows++; }
        // The player dismisses the shown ad.
        void Close();
        std::string unitId;
        int loads = 0;
        int shows = 0;
        bool loaded = false;

    private:
        ScriptedAdMobSdk& sdk_;
    };

    class Rewarded : public AdMobRewardedVideo {
    public:
        explicit Rewarded(ScriptedAdMobSdk& sdk) : sdk_(sdk) {}
        void LoadAd(const AdMobRequest&, const std::string& unitId) override;
        bool IsLoaded() const override { return loaded; }
        void Show() override { shows++; }
        // The reward is earned during the show.
        void Reward() { OnAdRewarded.Invoke(); }
        // The player dismisses the video.
        void Close();
        std::vector<std::string> unitIds;  // one per load
        int shows = 0;
        bool loaded = false;

    private:
        ScriptedAdMobSdk& sdk_;
    };

    void Initialize(const std::string& appId) override;
    std::shared_ptr<AdMobBannerView> CreateBannerView(const std::string& unitId, AdMobSize size,
                                                      AdMobPosition position) override;
    std::shared_ptr<AdMobInterstitial> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<AdMobRewardedVideo> RewardedVideo() override;

    // Scripts, taken one per load in order.
    std::deque<ScriptedLoad> bannerLoads, interstitialLoads, rewardLoads;
    // Initialize raises, as an SDK that cannot start would.
    bool failToStart = false;

    std::vector<std::string> initializeCalls;  // the app IDs passed
    std::vector<std::shared_ptr<Banner>> banners;
    std::vector<std::shared_ptr<Interstitial>> interstitials;  // in the order made
    std::shared_ptr<Rewarded> rewarded;                        // once asked for

private:
    // Answers from `script` (or a fill) after its delay: `loaded` or `failed`.
    void Answer(std::deque<ScriptedLoad>& script, std::function<void()> loaded,
                std::function<void(const std::string&)> failed);
};

}  // namespace platform::ads
