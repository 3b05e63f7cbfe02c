/*
 * Checks how the ad manager comes to life and routes its calls: the singleton with its overlay,
 * the providers and pickers built by Init, and the banner. Init creates a provider for each class
 * in the configuration, initialises it and builds pickers from the weights; a readable cached
 * ratio document then replaces those pickers, while a refused one is logged and leaves them alone.
 * A test must therefore write the cache file and fill config before Start. The banner tests set
 * the current provider by hand and read the show and hide calls it received.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/AppAdConfig.h"
#include "game/ads/NopAdProvider.h"
#include "game/ads/SelfAdsUI.h"
#include "game/ads/house/SelfAdsController.h"
#include "game/ads/providers/AdMobProvider.h"
#include "game/ads/providers/SelfAdsProvider.h"
#include "game/ads/providers/UnityAdsProvider.h"
#include "game/net/HostileJson.h"

namespace {

using namespace adtest;
using ProviderPtr = AdManager::ProviderPtr;

// Keeps the order of the provider table, so tests can check the order of creation and not just the
// set.
std::vector<std::string> ProviderIds(const AdManager& m) {
    std::vector<std::string> ids;
    for (auto& [cls, p] : m.AdProviders()) ids.push_back(p->Id());
    return ids;
}

class AdManagerTest : public AdManagerFixture {};

// The overlay belongs to the persistent scene, so loading another scene leaves it alone. If it
// went with the old scene, Instance would build a new manager without the providers and pickers of
// this one.
TEST_F(AdManagerTest, InstanceBuildsTheOverlayOnceAndItSurvivesSceneLoads) {
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) {});
    AdManager& m = AdManager::Instance();
    EXPECT_EQ(&AdManager::Instance(), &m);
    EXPECT_EQ(m.Owner().Name(), "SelfAdsUI");
    EXPECT_EQ(m.Owner().GetScene(), &engine::SceneManager::PersistentScene());
    engine::SceneManager::LoadScene("Other");
    host.StepFrame();
    EXPECT_TRUE(AdManager::HasInstance());
    EXPECT_EQ(&AdManager::Instance(), &m);
    // The house controller on the overlay answers the background colour.
    m.SetInterstitialBackgroundColor(engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(House().background, engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(m.InterstitialBackgroundColor(), House().background);
}

// The singleton is gone as soon as the manager is disabled, but its overlay is checked a frame
// later. After that frame m must not be used; Instance builds a new manager under the same name.
TEST_F(AdManagerTest, DisablingTheManagerEndsTheSingletonAndItsOverlay) {
    AdManager& m = AdManager::Instance();
    m.SetEnabled(false);
    EXPECT_FALSE(AdManager::HasInstance());
    host.StepFrame();
    EXPECT_EQ(engine::SceneManager::PersistentScene().RootCount(), 0u);
    AdManager& again = AdManager::Instance();
    EXPECT_TRUE(AdManager::HasInstance());
    EXPECT_EQ(again.Owner().Name(), "SelfAdsUI");
}

TEST_F(AdManagerTest, DefaultTemplateCarriesTheHouseController) {
    // Must come before Instance, which builds the overlay from the registered template.
    RegisterSelfAdsUI();
    AdManager& m = AdManager::Instance();
    EXPECT_NE(m.Owner().GetComponent<SelfAdsController>(), nullptr);
}

// Tables are read in the order banner, interstitial, reward. The banner gives d, the interstitials
// add b, and the rewards add a; the repeated d and b reuse their providers, so initCalls stays at
// 1.
TEST_F(AdManagerTest, InitCreatesOneProviderPerClassInFirstAppearanceOrder) {
    config->banner.Set(&Class("d"), 100);
    config->interstitial.Set(&Class("b"), 10);
    config->interstitial.Set(&Class("d"), 5);
    config->reward.Set(&Class("a"), 0);
    config->reward.Set(&Class("b"), 7);
    AdManager& m = Start();
    EXPECT_EQ(ProviderIds(m), (std::vector<std::string>{"d", "b", "a"}));
    for (const char* id : {"a", "b", "d"}) {
        EXPECT_EQ(P(id).initCalls, 1) << id;
        EXPECT_EQ(P(id).initConfig, config);
    }
    EXPECT_EQ(m.AdConfig(), config);
    // The class of weight 0 exists and was initialised, but is never picked.
    for (int i = 0; i < 50; ++i) EXPECT_EQ(m.RewardVideoPicker().PickNext()->Id(), "b");
    EXPECT_EQ(m.BannerPicker().Current()->Id(), "d");
}

// Uses the game's own configuration instead of the test one. The failed update must leave the
// configured weights in force, such as 100 + 1000 + 1 = 1101 for interstitials, and must not write
// a cache file.
TEST_F(AdManagerTest, GameConfigurationWithNoCacheAndNoNetwork) {
    AdManager& m = AdManager::Instance();
    ASSERT_TRUE(m.Init(std::make_shared<AppAdConfig>()).IsCompletedSuccessfully());
    EXPECT_EQ(ProviderIds(m), (std::vector<std::string>{"nop", "unity", "adMob", "selfAds"}));
    // The condition is never true, so this runs the full 2 s and gives the update time to fail.
    host.RunUntil([] { return false; }, 2.0);  // the update fails against the closed port
    EXPECT_EQ(
        m.InterstitialPicker().picker.ToString(),
        "SumWeight: 1101, Ratio: [UnityAdsProvider:100, AdMobProvider:1000, SelfAdsProvider:1], "
        "HasItem: True");
    EXPECT_EQ(m.RewardVideoPicker().picker.ToString(),
              "SumWeight: 10000, Ratio: [UnityAdsProvider:10000], HasItem: True");
    EXPECT_EQ(m.BannerPicker().picker.ToString(),
              "SumWeight: 100, Ratio: [NopAdProvider:100], HasItem: True");
    EXPECT_FALSE(Nembra::NFileCache::GetStringNow("adRatio_cache").has_value());
    // The app-info load started with the configuration's id.
    ASSERT_TRUE(Nembra::AppInfoLoader::defaultInfo.has_value());
    EXPECT_EQ(Nembra::AppInfoLoader::defaultInfo->id, "Lumivale");
    EXPECT_EQ(m.GetAppInfo()->id, "Lumivale");
}

// The cached weights win over the configured ones: b drops from 10 to 1 and adMob joins with 3, a
// sum of 4. The configuration's classes are created first, so adMob comes last in the table. The
// empty banner table falls back to the nop provider.
TEST_F(AdManagerTest, CachedRatiosReplaceTheConfigurationsPickers) {
    std::filesystem::path file = *Nembra::NFileCache::FileFor("adRatio_cache");
    std::ofstream(file)
        << R"({"banner": {}, "interstitial": {"adMob": 3, "b": 1}, "rewardVideo": {"a": 2}})";
    config->interstitial.Set(&Class("b"), 10);
    config->reward.Set(&Class("a"), 5);
    AdManager& m = Start();
    // adMob is always known once a cached document was found.
    EXPECT_EQ(ProviderIds(m), (std::vector<std::string>{"b", "a", "adMob"}));
    EXPECT_EQ(m.InterstitialPicker().picker.ToString(),
              "SumWeight: 4, Ratio: [AdMobProvider:3, b:1], HasItem: True");
    EXPECT_EQ(m.RewardVideoPicker().picker.ToString(), "SumWeight: 2, Ratio: [a:2], HasItem: True");
    EXPECT_EQ(m.BannerPicker().Current(), NopAdProvider::Instance());
    EXPECT_EQ(P("a").initCalls, 1);
}

// The text breaks off inside the last key, after a complete interstitial table that gives b a
// weight of 1. The picker still has the configured 10, so a damaged document is not applied in
// part.
TEST_F(AdManagerTest, DamagedCacheIsLoggedAndInitGoesOn) {
    std::filesystem::path file = *Nembra::NFileCache::FileFor("adRatio_cache");
    std::ofstream(file) << R"({"banner": {}, "interstitial": {"b": 1}, "rewardVi)";
    config->interstitial.Set(&Class("b"), 10);
    config->reward.Set(&Class("a"), 5);
    engine::Log::StartCapture();
    AdManager& m = Start();
    EXPECT_TRUE(engine::Log::Contains("ignoring the cached ad ratios"));
    engine::Log::StopCapture();
    EXPECT_EQ(P("a").initCalls, 1);
    EXPECT_EQ(P("b").initCalls, 1);
    EXPECT_EQ(m.InterstitialPicker().picker.ToString(),
              "SumWeight: 10, Ratio: [b:10], HasItem: True");
    EXPECT_TRUE(Nembra::AppInfoLoader::defaultInfo.has_value());  // the steps after it ran
}

// What a hostile server got into the cache in an earlier run costs neither the process nor a
// frame: too deep, too big, or padded with a NUL and garbage, each is refused before use.
TEST_F(AdManagerTest, HostileCachedDocumentsAreRefusedAndInitGoesOn) {
    std::string wide = R"({"banner": {}, "interstitial": )" + hostilejson::WideTable(100'000) +
                       R"(, "rewardVideo": {}})";
    const std::string good = R"({"banner": {}, "interstitial": {"b": 1}, "rewardVideo": {}})";
    struct Case {
        const char* what;
        std::string cached;
        const char* reason;
    };
    // Each reason must appear in the log, so a case can't pass by being refused on other grounds.
    // The last text is built with an explicit length of 3, because a plain string literal would
    // end at its leading NUL.
    const Case cases[] = {
        {"nested 30,000 deep", R"({"banner": )" + hostilejson::Nested(30'000) + "}",
         "nested deeper than 64 levels"},
        {"100,000 providers", wide, "more than the 65536 allowed"},
        {"50 MB (sparse)", "", "more than the 65536 allowed"},
        {"NUL and garbage", good + std::string("\0\xff\xfe", 3), "NUL byte"},
    };
    config->interstitial.Set(&Class("b"), 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::HeadlessHost fresh;  // a new process, as far as the ad manager can tell
        auto file = *Nembra::NFileCache::FileFor("adRatio_cache");
        // Binary mode keeps the bytes as they are, and trunc drops what an earlier case may have
        // left.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.cached;
        // Grows the file to 52,428,800 bytes, read back as zeros, without building that text in
        // memory.
        if (c.cached.empty()) std::filesystem::resize_file(file, 50u << 20);
        engine::Log::StartCapture();
        AdManager& m = Start();
        EXPECT_TRUE(engine::Log::Contains("ignoring the cached ad ratios"))
            << testing::PrintToString(engine::Log::Captured());
        EXPECT_TRUE(engine::Log::Contains(c.reason))
            << testing::PrintToString(engine::Log::Captured());
        engine::Log::StopCapture();
        // The NUL case begins with a valid document giving b a weight of 1; the 10 shows that not
        // even this part was used.
        EXPECT_EQ(m.InterstitialPicker().picker.ToString(),
                  "SumWeight: 10, Ratio: [b:10], HasItem: True");
    }
}

// An error from a provider's Init is not swallowed like a damaged cache: it faults the task, and
// b, next in order, is not initialised.
TEST_F(AdManagerTest, ProviderInitErrorEndsInit) {
    config->interstitial.Set(&Class("a"), 1);
    config->interstitial.Set(&Class("b"), 1);
    AdManager& m = AdManager::Instance();
    // Creates a ahead of Init so that the flag can be set; Init then reuses this instance instead
    // of making its own.
    m.GetAdProviderInstance(Class("a"));
    P("a").raiseInInit = true;
    auto init = m.Init(config);
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_EQ(P("b").initCalls, 0);
    EXPECT_THROW(init.GetResult(), std::runtime_error);
}

// Looking up a name doesn't create a provider: selfAds isn't found, as nothing has asked for its
// class. Names are compared with their case.
TEST_F(AdManagerTest, NameTablesFindOnlyExistingProviders) {
    config->interstitial.Set(&Class("a"), 1);
    AdManager& m = Start();
    m.GetAdProviderInstance(UnityAdsProvider::Class());
    EXPECT_EQ(m.GetAdProviderByName("unity")->Id(), "unity");
    EXPECT_EQ(m.GetAdProviderByName("Unity"), nullptr);
    EXPECT_EQ(m.GetAdProviderByName("selfAds"), nullptr);

    // Unknown names are dropped, so selfAds with 9 leaves a sum of 5. A table with no known name
    // left falls back to the nop provider with weight 100.
    auto banner = m.CreateAdPicker(AdManager::NameTable{});
    auto inter = m.CreateAdPicker(AdManager::NameTable{{"unity", 5}, {"selfAds", 9}});
    auto reward = m.CreateAdPicker(AdManager::NameTable{{"nobody", 5}});
    EXPECT_EQ(banner->Current(), NopAdProvider::Instance());
    EXPECT_EQ(banner->picker.SumWeight, 100);
    EXPECT_EQ(inter->picker.ToString(), "SumWeight: 5, Ratio: [UnityAdsProvider:5], HasItem: True");
    EXPECT_EQ(reward->Current(), NopAdProvider::Instance());
    // Both names are known here, so the nop fallback doesn't apply, and weights of 0 and below
    // leave nothing to pick.
    auto zero = m.CreateAdPicker(AdManager::NameTable{{"unity", 0}, {"a", -1}});
    EXPECT_FALSE(zero->picker.HasItem());
}

// Both providers have the same weight, so the tests set the current one themselves.
class BannerTest : public AdManagerFixture {
protected:
    void SetUp() override {
        AdManagerFixture::SetUp();
        config->banner.Set(&Class("a"), 1);
        config->banner.Set(&Class("b"), 1);
    }
};

TEST_F(BannerTest, ShowAndHideGoToTheCurrentProvider) {
    AdManager& m = Start();
    // The banner table is read first and lists a first, so entry 0 is a.
    m.BannerPicker().SetCurrent(m.AdProviders().At(0).second);
    m.ShowBanner();
    EXPECT_EQ(P("a").bannerCalls, std::vector<bool>{true});
    m.HideBanner();
    EXPECT_EQ(P("a").bannerCalls, (std::vector<bool>{true, false}));
    EXPECT_TRUE(P("b").bannerCalls.empty());
}

// In bannerCalls true is a show and false a hide. Disabling adds one hide, the show while disabled
// adds nothing, and neither does enabling: the caller has to ask for the banner again.
TEST_F(BannerTest, DisableHidesAndEnableDoesNotShowAgain) {
    AdManager& m = Start();
    m.BannerPicker().SetCurrent(m.AdProviders().At(0).second);
    m.ShowBanner();
    m.SetDisableAd(true);
    EXPECT_TRUE(m.DisableAd());
    EXPECT_FALSE(P("a").bannerShowing);
    m.ShowBanner();  // ignored while disabled
    m.SetDisableAd(false);
    EXPECT_EQ(P("a").bannerCalls, (std::vector<bool>{true, false}));
    m.ShowBanner();
    EXPECT_TRUE(P("a").bannerShowing);
}

// The test calls the stored error callback by hand, after ShowBanner has returned. The failed
// provider is hidden before the banner moves on, so two banners are not left showing.
TEST_F(BannerTest, LoadFailureMovesTheBannerToAnotherProvider) {
    AdManager& m = Start();
    m.BannerPicker().SetCurrent(m.AdProviders().At(0).second);
    m.ShowBanner();
    ASSERT_TRUE(P("a").lastBannerError);
    P("a").lastBannerError();  // the load failed later, from the SDK's report
    EXPECT_EQ(P("a").bannerCalls, (std::vector<bool>{true, false}));
    EXPECT_EQ(P("b").bannerCalls, std::vector<bool>{true});
    EXPECT_EQ(m.BannerPicker().Current()->Id(), "b");
}

// Both providers report failure inside the show call. The move to the next one waits for a later
// frame, so b has no calls when ShowBanner returns; moving at once would have a and b call each
// other without end.
TEST_F(BannerTest, ProvidersFailingWithinTheirCallAlternateOneFrameAtATime) {
    AdManager& m = Start();
    P("a").bannerFailsAtOnce = true;
    P("b").bannerFailsAtOnce = true;
    m.BannerPicker().SetCurrent(m.AdProviders().At(0).second);
    m.ShowBanner();
    EXPECT_EQ(P("b").bannerCalls.size(), 0u);
    host.StepFrames(4);
    // Each frame moves one step; nothing recursed.
    EXPECT_GE(P("b").bannerCalls.size(), 2u);
    // Shows and hides both count, so 12 entries leave room for six show and hide pairs over the
    // whole run.
    EXPECT_LE(P("a").bannerCalls.size() + P("b").bannerCalls.size(), 12u);
}

// With a as the sole provider a failure ends in a hide; the banner is not tried again on the one
// that just failed.
TEST_F(BannerTest, FailureWithNoOtherProviderLeavesTheBannerHidden) {
    config->banner = RatioTable{};
    config->banner.Set(&Class("a"), 1);
    AdManager& m = Start();
    m.ShowBanner();
    P("a").lastBannerError();
    EXPECT_EQ(P("a").bannerCalls, (std::vector<bool>{true, false}));
    EXPECT_FALSE(P("a").bannerShowing);
}

}  // namespace
