#pragma once
// The single entry point of the ad mediation layer, a component on the ad overlay that lives for
// the whole process. It owns one provider per provider class, one picker per ad kind, the
// interstitial interval limit and the configuration; it shows banners with a fallback and runs the
// interstitial and rewarded-video flows. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/task/Task.h"
#include "game/ads/AdConfig.h"
#include "game/ads/AdPicker.h"
#include "game/ads/OrderedMap.h"
#include "game/ads/RatioTable.h"
#include "game/ads/RewardResult.h"
#include "game/net/AppInfo.h"

class ISelfAdsController;

class AdManager : public engine::Component {
public:
    using ProviderPtr = std::shared_ptr<AdProvider>;
    using NameTable = OrderedMap<std::string, int32_t>;
    // How a header check is answered: true when `url` answers a HEAD with header `header`.
    using HeaderCheck =
        std::function<engine::Task<bool>(const std::string& url, const std::string& header)>;

    // Decides whether an interstitial may be shown now.
    class IIntervalChecker {
    public:
        virtual ~IIntervalChecker() = default;
        // Whether a show is allowed; with `update` the request is counted (or the time mark moved).
        virtual bool IsAvailableShow(bool update = true) = 0;
    };
    class CountIntervalChecker;
    class TimeIntervalChecker;
    struct AdRatio;

    AdManager();
    ~AdManager() override;

    // The singleton: on first read builds the ad overlay from the resource "SelfAdsUI", keeps it
    // across scene loads and attaches the manager to its root.
    static AdManager& Instance();
    // Whether the singleton exists now (reading Instance would not build it).
    static bool HasInstance();

    // Builds the pickers and providers from `adConfig`, applies the cached ratios, initialises
    // every provider and starts the ratio update and the app-info load. Ends before it returns.
    engine::Task<void> Init(std::shared_ptr<const ::AdConfig> adConfig);
    // The configuration given to Init; null before.
    const std::shared_ptr<const ::AdConfig>& AdConfig() const { return adConfig_; }

    // Ads disabled (in memory only; false at start).
    bool DisableAd() const { return disableAd_; }
    // True hides the banner first; false only stores the flag.
    void SetDisableAd(bool value);

    // The colour behind the house interstitial.
    engine::Color InterstitialBackgroundColor() const;
    void SetInterstitialBackgroundColor(engine::Color color);

    // Asks the ad server for ratios; a valid answer is cached and replaces the three pickers.
    engine::Task<void> UpdateRatio();

    // Shows the banner of the banner picker's current provider, moving to another provider when
    // its load fails. Does nothing while ads are disabled.
    void ShowBanner();
    // Hides the current banner provider's banner.
    void HideBanner();

    // Limits interstitials to every `intervalCount`-th request.
    void SetInterstitialIntervalCount(int32_t intervalCount, int32_t initialCount = 0);
    // Limits interstitials to one per more than `intervalSecond` seconds since the last allowed
    // one; `initialSecond` seconds count as already passed at the start.
    void SetInterstitialIntervalTime(int32_t intervalSecond, int32_t initialSecond = 0);

    // The app record known now.
    std::optional<Nembra::AppInfo> GetAppInfo() const;

    // Loads an interstitial at the interstitial picker's current provider.
    engine::Task<RewardResult> PreLoadInterstitial();
    // The interstitial flow: tries providers in order, shows the first that loads, else the
    // built-in house interstitial (or NOFILL when `isRewardVideoFallback`).
    engine::Task<RewardResult> ShowInterstitial(bool ignoreIntervalChecker = false,
                                                bool ignoreDisable = false, int timeoutSeconds = 0,
                                                bool isRewardVideoFallback = false);
    // Whether an interstitial request would be served now; counts nothing.
    bool IsAvailableShowInterstitial() const;
    // Loads a rewarded video at the reward picker's current provider.
    engine::Task<RewardResult> PreloadRewardVideo();
    // The reward flow: tries providers in order, checks the network, shows the video; falls back
    // to an interstitial when asked.
    engine::Task<RewardResult> ShowRewardVideo(int timeoutSeconds = 0, bool ignoreDisable = false,
                                               bool interstitialFallback = false,
                                               bool allowNoFill = false);

    // Providers by class, in creation order.
    const OrderedMap<const AdProviderClass*, ProviderPtr>& AdProviders() const {
        return adProviders_;
    }
    AdPicker& BannerPicker() const { return *bannerPicker_; }
    AdPicker& InterstitialPicker() const { return *interstitialPicker_; }
    AdPicker& RewardVideoPicker() const { return *rewardVideoPicker_; }
    IIntervalChecker& IntervalChecker() const { return *intervalChecker_; }

    // The provider of `cls`, created and registered if there is none yet.
    ProviderPtr GetAdProviderInstance(const AdProviderClass& cls);
    // The first existing provider whose Id is `id` (case-sensitive), or null.
    ProviderPtr GetAdProviderByName(const std::string& id) const;
    // A picker over the providers of a class table (creating them as needed).
    std::shared_ptr<AdPicker> CreateAdPicker(const RatioTable& table);
    // A picker over the existing providers a name table names; the no-op provider when none.
    std::shared_ptr<AdPicker> CreateAdPicker(const NameTable& table) const;

    // The providers and weights of the three pickers in force, for the log:
    // "banner nop=100; interstitial unity=100 adMob=1000; rewardVideo unity=10000".
    std::string DescribePickers() const;

    // Replaces how the network check asks for a header (tests); empty means a real HEAD request.
    void SetHeaderCheck(HeaderCheck check) { headerCheck_ = std::move(check); }

protected:
    void OnDisable() override;

private:
    static void InitTaskRunner();
    void ApplyRatio(const AdRatio& ratio);
    // ApplyRatio, moving a visible banner when another provider comes in front.
    void ReplaceRatio(const AdRatio& ratio);
    void ShowBannerOf(const ProviderPtr& provider);
    void MoveBannerFrom(const ProviderPtr& failed);
    engine::Task<bool> CheckNetworkStable();
    engine::Task<void> CheckResponseHeader(std::string url, std::function<void(bool)> onComplete,
                                           std::string existsHeader = "Server");
    void PreloadNext(AdPicker& picker, const ProviderPtr& shown, bool interstitial);

    ISelfAdsController* SelfAdsController() const;

    // The house-ad controller found on the overlay; the weak reference says whether it still lives.
    ISelfAdsController* selfAdsController_ = nullptr;
    engine::WeakRef<engine::Component> selfAdsComponent_;
    bool disableAd_ = false;
    OrderedMap<const AdProviderClass*, ProviderPtr> adProviders_;
    std::shared_ptr<AdPicker> bannerPicker_;
    std::shared_ptr<AdPicker> interstitialPicker_;
    std::shared_ptr<AdPicker> rewardVideoPicker_;
    std::shared_ptr<const ::AdConfig> adConfig_;
    std::unique_ptr<IIntervalChecker> intervalChecker_;
    HeaderCheck headerCheck_;
    int bannerCallDepth_ = 0;
};
