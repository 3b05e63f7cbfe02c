#include "game/ads/AppAdConfig.h"

#include "game/ads/AdSettings.h"
#include "game/ads/NopAdProvider.h"
#include "game/ads/providers/AdMobProvider.h"
#include "game/ads/providers/SelfAdsProvider.h"
#include "game/ads/providers/UnityAdsProvider.h"
#include "game/startup/LangManager.h"

AppAdConfig::AppAdConfig() {
    options_.Set("DEVELOPMENT", false);
    options_.Set("APP_ID", std::string("Lumivale"));
    options_.Set("ADMOB_AD_SIZE", AdMobBannerSize::Banner());
    options_.Set("ADMOB_AD_POSITION", AdMobBannerPosition::Bottom);
    options_.Set("ADMOB_APP_ID", AdSettings::AdMobAppId());
    options_.Set("ADMOB_INTERSTITIAL_UNIT_ID", AdSettings::AdMobInterstitialUnitId());
    options_.Set("ADMOB_VIDEO_UNIT_ID", AdSettings::AdMobVideoUnitId());
    options_.Set("GAME_ID", AdSettings::UnityGameId());
    options_.Set("UNITY_REWARD_PLACEMENT_ID", std::string("rewardedVideo"));
    options_.Set("UNITY_INTERSTITIAL_PLACEMENT_ID", std::string("video"));

    bannerRatio_.Set(&NopAdProvider::Class(), 100);

    interstitialRatio_.Set(&UnityAdsProvider::Class(), 100);
    interstitialRatio_.Set(&AdMobProvider::Class(), 1000);
    interstitialRatio_.Set(&SelfAdsProvider::Class(), 1);

    rewardVideoRatio_.Set(&UnityAdsProvider::Class(), 10000);
    rewardVideoRatio_.Set(&AdMobProvider::Class(), 0);
}

std::string AppAdConfig::Lang() const {
    return LangManager::currentLanguageAsString();
}
