/*
 * Holds four ad network identifiers, each in its own function-local static that reads the
 * environment once, on the first call of its getter or setter. A setter overwrites that value, so
 * it wins over the environment whichever call comes first.
 */
#include "game/ads/AdSettings.h"

#include <cstdlib>

namespace {
struct Setting {
    Setting(const char* env, const char* fallback) {
        const char* v = std::getenv(env);
        // An empty variable counts as unset; the null test must come first because getenv gives
        // null for a missing one.
        value = (v && *v) ? v : fallback;
    }
    std::string value;
};

// Placeholders of the published forms; a release build passes the real identifiers as settings.
Setting& AdMobApp() {
    static Setting s("LUMIVALE_ADMOB_APP_ID", "ca-app-pub-0000000000000000~0000000000");
    return s;
}
Setting& AdMobInterstitial() {
    static Setting s("LUMIVALE_ADMOB_INTERSTITIAL_ID", "ca-app-pub-0000000000000000/0000000000");
    return s;
}
Setting& AdMobVideo() {
    static Setting s("LUMIVALE_ADMOB_REWARD_ID", "ca-app-pub-0000000000000000/0000000001");
    return s;
}
Setting& UnityGame() {
    static Setting s("LUMIVALE_UNITY_GAME_ID", "0000000");
    return s;
}
}  // namespace

// The reference is to the stored string itself, so a later setter call changes what its holder
// reads.
const std::string& AdSettings::AdMobAppId() {
    return AdMobApp().value;
}
const std::string& AdSettings::AdMobInterstitialUnitId() {
    return AdMobInterstitial().value;
}
const std::string& AdSettings::AdMobVideoUnitId() {
    return AdMobVideo().value;
}
const std::string& AdSettings::UnityGameId() {
    return UnityGame().value;
}

void AdSettings::SetAdMobAppId(std::string value) {
    AdMobApp().value = std::move(value);
}
void AdSettings::SetAdMobInterstitialUnitId(std::string value) {
    AdMobInterstitial().value = std::move(value);
}
void AdSettings::SetAdMobVideoUnitId(std::string value) {
    AdMobVideo().value = std::move(value);
}
void AdSettings::SetUnityGameId(std::string value) {
    UnityGame().value = std::move(value);
}
