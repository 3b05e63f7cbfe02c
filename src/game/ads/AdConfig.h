#pragma once
// An ad configuration: the three ratio tables, the providers' options and the language name that
// house ads hand to the ad server. Never changed after construction.
#include <optional>
#include <string>

#include "game/ads/AdOptions.h"
#include "game/ads/RatioTable.h"

class AdConfig {
public:
    static constexpr const char* OPTION_DEVELOPMENT = "DEVELOPMENT";
    static constexpr const char* OPTION_APP_ID = "APP_ID";

    virtual ~AdConfig() = default;

    // Providers for banners and their weights.
    virtual const RatioTable& BannerRatio() const = 0;
    // Providers for interstitials and their weights.
    virtual const RatioTable& InterstitialRatio() const = 0;
    // Providers for rewarded videos and their weights.
    virtual const RatioTable& RewardVideoRatio() const = 0;
    // Named settings for the providers.
    virtual const AdOptions& Options() const = 0;
    // The current language name ("Japanese", "English", "TraditionalChinese").
    virtual std::string Lang() const = 0;

    // The "DEVELOPMENT" option; false when absent.
    bool IsDevelopment() const;
    // The "APP_ID" option; no value when absent or not a text.
    std::optional<std::string> AppId() const;
};
