/*
 * Pins the settings the application hands to the ad layer: the option keys and their order, the
 * shape of the identifiers, the weight tables and the language. Most checks read a newly built
 * configuration, so they cover its defaults. The language is different, because it comes from
 * shared LangManager state and follows changes made after the configuration was built.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "game/ads/AppAdConfig.h"
#include "game/ads/DictUtil.h"
#include "game/ads/NopAdProvider.h"
#include "game/ads/providers/AdMobProvider.h"
#include "game/ads/providers/SelfAdsProvider.h"
#include "game/ads/providers/UnityAdsProvider.h"
#include "game/startup/LangManager.h"

namespace {

// Keeps the order of the options, so the comparison fails on a moved key as well as on a missing
// or added one.
std::vector<std::string> Keys(const AdOptions& options) {
    std::vector<std::string> keys;
    for (const auto& e : options) keys.push_back(e.first);
    return keys;
}

TEST(AppAdConfigTest, OptionsAreTheTenKeysInOrder) {
    AppAdConfig config;
    EXPECT_FALSE(config.IsDevelopment());
    EXPECT_EQ(config.AppId(), "Lumivale");
    EXPECT_EQ(Keys(config.Options()),
              (std::vector<std::string>{
                  "DEVELOPMENT", "APP_ID", "ADMOB_AD_SIZE", "ADMOB_AD_POSITION", "ADMOB_APP_ID",
                  "ADMOB_INTERSTITIAL_UNIT_ID", "ADMOB_VIDEO_UNIT_ID", "GAME_ID",
                  "UNITY_REWARD_PLACEMENT_ID", "UNITY_INTERSTITIAL_PLACEMENT_ID"}));
    EXPECT_EQ(DictUtil::GetAsString(config.Options(), "UNITY_REWARD_PLACEMENT_ID"),
              "rewardedVideo");
    EXPECT_EQ(DictUtil::GetAsString(config.Options(), "UNITY_INTERSTITIAL_PLACEMENT_ID"), "video");
    // The fallback of 1 by 1 differs from the expected 320 by 50, so a missing key could not pass
    // unnoticed.
    EXPECT_EQ(DictUtil::GetOrDefault(config.Options(), "ADMOB_AD_SIZE", AdMobBannerSize{1, 1}),
              (AdMobBannerSize{320, 50}));
}

TEST(AppAdConfigTest, IdentifierSettingsHaveThePublishedForms) {
    AppAdConfig config;
    auto text = [&](const char* key) {
        // value() throws when the key is absent or holds something other than a string, so the
        // test fails before any pattern is tried.
        return DictUtil::GetAsString(config.Options(), key).value();
    };
    // The app id has a tilde before its last ten digits, while the unit ids have a slash, so
    // swapping the two kinds is caught. regex_match must cover the whole text.
    EXPECT_TRUE(std::regex_match(text("ADMOB_APP_ID"), std::regex(R"(ca-app-pub-\d{16}~\d{10})")));
    EXPECT_TRUE(std::regex_match(text("ADMOB_INTERSTITIAL_UNIT_ID"),
                                 std::regex(R"(ca-app-pub-\d{16}/\d{10})")));
    EXPECT_TRUE(
        std::regex_match(text("ADMOB_VIDEO_UNIT_ID"), std::regex(R"(ca-app-pub-\d{16}/\d{10})")));
    EXPECT_TRUE(std::regex_match(text("GAME_ID"), std::regex(R"(\d{7})")));
}

TEST(AppAdConfigTest, RatioTablesInInsertionOrder) {
    AppAdConfig config;
    using Row = std::pair<const AdProviderClass*, int32_t>;
    auto rows = [](const RatioTable& t) { return std::vector<Row>(t.begin(), t.end()); };
    EXPECT_EQ(rows(config.BannerRatio()), (std::vector<Row>{{&NopAdProvider::Class(), 100}}));
    EXPECT_EQ(rows(config.InterstitialRatio()), (std::vector<Row>{{&UnityAdsProvider::Class(), 100},
                                                                  {&AdMobProvider::Class(), 1000},
                                                                  {&SelfAdsProvider::Class(), 1}}));
    // AdMob is listed for reward videos with weight 0, so the entry has to be present even though
    // its weight is zero.
    EXPECT_EQ(
        rows(config.RewardVideoRatio()),
        (std::vector<Row>{{&UnityAdsProvider::Class(), 10000}, {&AdMobProvider::Class(), 0}}));
}

TEST(AppAdConfigTest, LangIsReadOnEveryAccess) {
    // The language is shared by the whole process. Resetting it first gives the Japanese default,
    // and resetting it at the end keeps English from reaching later tests.
    LangManager::ResetForTests();
    AppAdConfig config;
    EXPECT_EQ(config.Lang(), "Japanese");
    LangManager::ChangeLang(Lang::TraditionalChinese);
    EXPECT_EQ(config.Lang(), "TraditionalChinese");
    LangManager::ChangeLang(Lang::English);
    EXPECT_EQ(config.Lang(), "English");
    LangManager::ResetForTests();
}

}  // namespace
