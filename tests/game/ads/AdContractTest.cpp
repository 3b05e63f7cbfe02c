/*
 * Pins down the fixed values and small rules of the ad layer: status numbers and names,
 * configuration keys and ratio tables with their order, typed option lookup, provider creation and
 * the provider that does nothing. The tests mostly read an AppAdConfig through DictUtil and
 * compare with literals, so a changed setting must be changed here too. The language is state
 * shared through LangManager, so the test that changes it resets it before and after.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/HeadlessHost.h"
#include "game/ads/AppAdConfig.h"
#include "game/ads/DictUtil.h"
#include "game/ads/NopAdProvider.h"
#include "game/ads/providers/AdMobProvider.h"
#include "game/ads/providers/SelfAdsProvider.h"
#include "game/ads/providers/UnityAdsProvider.h"
#include "game/startup/LangManager.h"

namespace {

// Collects the keys in iteration order, so a comparison with the result checks the order as well
// as the content.
std::vector<std::string> Keys(const AdOptions& options) {
    std::vector<std::string> keys;
    for (const auto& e : options) keys.push_back(e.first);
    return keys;
}

TEST(AdsStatusTest, ValuesAndNamesAreTheContract) {
    struct Row {
        AdsStatus status;
        int value;
        const char* name;
    };
    // Both the number and the name are spelled out, so reordering or renaming a status fails here
    // even if the rest still compiles.
    for (Row r : {Row{AdsStatus::SUCCESS, 0, "SUCCESS"}, Row{AdsStatus::NOFILL, 1, "NOFILL"},
                  Row{AdsStatus::UNKNOWN_ERROR, 2, "UNKNOWN_ERROR"},
                  Row{AdsStatus::INTERNAL_ERROR, 3, "INTERNAL_ERROR"},
                  Row{AdsStatus::CANCEL, 4, "CANCEL"}, Row{AdsStatus::TIMEOUT, 5, "TIMEOUT"}}) {
        EXPECT_EQ(static_cast<int>(r.status), r.value);
        EXPECT_EQ(AdsStatusName(r.status), r.name);
    }
}

TEST(RewardResultTest, StatusAloneHasEmptyCause) {
    RewardResult r(AdsStatus::NOFILL);
    EXPECT_EQ(r.Status(), AdsStatus::NOFILL);
    EXPECT_TRUE(r.Cause().IsEmpty());
    // An empty cause is left out of the text together with its comma; with a cause it follows the
    // status name.
    EXPECT_EQ(r.ToString(), "RewardResult(NOFILL)");
    RewardResult t(AdsStatus::TIMEOUT, "timeout: 10");
    EXPECT_EQ(t.Cause().Text(), "timeout: 10");
    EXPECT_EQ(t.ToString(), "RewardResult(TIMEOUT, timeout: 10)");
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
    // The default of 1 by 1 differs from the stored size, so a missing key could not pass as a
    // match.
    EXPECT_EQ(DictUtil::GetOrDefault(config.Options(), "ADMOB_AD_SIZE", AdMobBannerSize{1, 1}),
              (AdMobBannerSize{320, 50}));
}

TEST(AppAdConfigTest, IdentifierSettingsHaveThePublishedForms) {
    AppAdConfig config;
    auto text = [&](const char* key) {
        // value() throws when the key is missing or holds no string, which fails the test instead
        // of matching an empty text.
        return DictUtil::GetAsString(config.Options(), key).value();
    };
    // The app id joins its two numbers with a tilde and the unit ids with a slash, so putting one
    // in the other's place fails. regex_match has to match the whole string.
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
    // Copies a table into a vector so that order counts in the comparison. Rows are keyed by the
    // address of the provider class, so Class() has to return the same object on each call.
    auto rows = [](const RatioTable& t) { return std::vector<Row>(t.begin(), t.end()); };
    EXPECT_EQ(rows(config.BannerRatio()), (std::vector<Row>{{&NopAdProvider::Class(), 100}}));
    EXPECT_EQ(rows(config.InterstitialRatio()), (std::vector<Row>{{&UnityAdsProvider::Class(), 100},
                                                                  {&AdMobProvider::Class(), 1000},
                                                                  {&SelfAdsProvider::Class(), 1}}));
    // An entry with ratio 0 still belongs to the table and is compared like the others.
    EXPECT_EQ(
        rows(config.RewardVideoRatio()),
        (std::vector<Row>{{&UnityAdsProvider::Class(), 10000}, {&AdMobProvider::Class(), 0}}));
}

TEST(AppAdConfigTest, LangIsReadOnEveryAccess) {
    LangManager::ResetForTests();
    AppAdConfig config;
    // The same config object is used throughout, so a language stored when it was built would fail
    // the checks after each change.
    EXPECT_EQ(config.Lang(), "Japanese");
    LangManager::ChangeLang(Lang::TraditionalChinese);
    EXPECT_EQ(config.Lang(), "TraditionalChinese");
    LangManager::ChangeLang(Lang::English);
    EXPECT_EQ(config.Lang(), "English");
    // Without this reset English would stay set for tests that run later in the same process.
    LangManager::ResetForTests();
}

TEST(ProviderClassTest, EachClassMakesItsOwnProviderWithItsId) {
    struct Row {
        const AdProviderClass& cls;
        const char* id;
    };
    for (Row r : {Row{NopAdProvider::Class(), "nop"}, Row{UnityAdsProvider::Class(), "unity"},
                  Row{AdMobProvider::Class(), "adMob"}, Row{SelfAdsProvider::Class(), "selfAds"}}) {
        auto a = r.cls.Create();
        auto b = r.cls.Create();
        EXPECT_EQ(a->Id(), r.id);
        // Two calls to Create must give two separate providers, not one shared object.
        EXPECT_NE(a, b);
    }
    // Create also makes a new object for the class that has a shared Instance.
    EXPECT_NE(NopAdProvider::Class().Create(), NopAdProvider::Instance());
}

TEST(DictUtilTest, GetAsBool) {
    AdOptions options{{"DEVELOPMENT", true}, {"APP_ID", std::string("x")}};
    EXPECT_TRUE(DictUtil::GetAsBool(options, "DEVELOPMENT"));
    // A missing key reads as false, while a value of another type throws.
    EXPECT_FALSE(DictUtil::GetAsBool(AdOptions{}, "DEVELOPMENT"));
    EXPECT_THROW(DictUtil::GetAsBool(options, "APP_ID"), AdConfigError);
}

TEST(DictUtilTest, GetAsStringNeverRaises) {
    AppAdConfig config;
    EXPECT_EQ(DictUtil::GetAsString(config.Options(), "ADMOB_BANNER_UNIT_ID"), std::nullopt);
    // A value of the wrong type gives nullopt just as a missing key does, so a caller cannot tell
    // the two apart.
    EXPECT_EQ(DictUtil::GetAsString(config.Options(), "DEVELOPMENT"), std::nullopt);
    EXPECT_EQ(DictUtil::GetAsString(config.Options(), "APP_ID"), "Lumivale");
}

TEST(DictUtilTest, GetOrDefault) {
    AppAdConfig config;
    // Neither default equals the stored Bottom, so the result can only come from the options.
    for (auto d : {AdMobBannerPosition::Top, AdMobBannerPosition::Center})
        EXPECT_EQ(DictUtil::GetOrDefault(config.Options(), "ADMOB_AD_POSITION", d),
                  AdMobBannerPosition::Bottom);
    EXPECT_EQ(DictUtil::GetOrDefault(AdOptions{}, "ADMOB_AD_POSITION", AdMobBannerPosition::Top),
              AdMobBannerPosition::Top);
    // The default's type decides which type is expected: false asks for a bool, but APP_ID holds a
    // string, and a mismatch throws instead of returning the default.
    EXPECT_THROW(DictUtil::GetOrDefault(config.Options(), "APP_ID", false), AdConfigError);
}

TEST(NopAdProviderTest, EverythingEndsAtOnceWithNoFill) {
    engine::HeadlessHost host;
    NopAdProvider& nop = *NopAdProvider::Instance();
    EXPECT_EQ(nop.Id(), "nop");
    // No frame is stepped, so the tasks must already be complete when they are returned. The
    // ASSERT stops the test before GetResult is called on an unfinished one.
    for (auto task : {nop.ShowInterstitial(), nop.ShowRewardVideo(), nop.LoadRewardVideo(),
                      nop.LoadInterstitial()}) {
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        RewardResult r = task.GetResult();
        EXPECT_EQ(r.Status(), AdsStatus::NOFILL);
        EXPECT_TRUE(r.Cause().IsEmpty());
    }
    bool called = false;
    // The request to show a banner is dropped: its callback does not run and no banner counts as
    // showing.
    nop.ShowBanner(true, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(nop.IsBannerShowing());
    EXPECT_FALSE(nop.IsInterstitialLoaded());
    EXPECT_FALSE(nop.IsRewardVideoLoaded());
}

}  // namespace
