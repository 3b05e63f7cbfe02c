#pragma once
// Deployment settings of the ad layer: the ad networks' identifiers. Each reads its environment
// variable on first use; start-up may set them from command-line flags before the ad manager is
// initialised. Main thread only.
#include <string>

class AdSettings {
public:
    // AdMob app ID (LUMIVALE_ADMOB_APP_ID), form ca-app-pub-<16 digits>~<10 digits>.
    static const std::string& AdMobAppId();
    // AdMob interstitial unit ID (LUMIVALE_ADMOB_INTERSTITIAL_ID), form ca-app-pub-<16>/<10>.
    static const std::string& AdMobInterstitialUnitId();
    // AdMob rewarded-video unit ID (LUMIVALE_ADMOB_REWARD_ID), same form.
    static const std::string& AdMobVideoUnitId();
    // Unity Ads game ID (LUMIVALE_UNITY_GAME_ID), 7 decimal digits.
    static const std::string& UnityGameId();

    static void SetAdMobAppId(std::string value);
    static void SetAdMobInterstitialUnitId(std::string value);
    static void SetAdMobVideoUnitId(std::string value);
    static void SetUnityGameId(std::string value);
};
