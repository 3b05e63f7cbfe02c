// The Unity Ads provider against the scripted Unity Ads SDK, on the headless clock.
#include "game/ads/providers/UnityAdsProvider.h"

#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "game/ads/TestAdConfig.h"
#include "platform/ads/AdNetworkSdks.h"
#include "platform/ads/scripted/ScriptedUnityAdsSdk.h"

using platform::ads::ScriptedUnityAdsSdk;
using platform::ads::UnityShowResult;

namespace {

// The provider is a member, so it is constructed before SetUp installs the scripted SDK; the tests
// then call Init themselves, once the SDK and the three options are in place.
class UnityAdsProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ads::AdNetworkSdks::Use(nullptr, sdk);
        config->options.Set("GAME_ID", std::string("1234567"));
        config->options.Set("UNITY_REWARD_PLACEMENT_ID", std::string("rewardedVideo"));
        config->options.Set("UNITY_INTERSTITIAL_PLACEMENT_ID", std::string("video"));
    }
    // The installed SDK is global state that would outlive the fixture, so it is taken out again
    // after each test.
    void TearDown() override { platform::ads::AdNetworkSdks::Reset(); }

    engine::HeadlessHost host;
    std::shared_ptr<ScriptedUnityAdsSdk> sdk = std::make_shared<ScriptedUnityAdsSdk>();
    std::shared_ptr<adtest::TestAdConfig> config = std::make_shared<adtest::TestAdConfig>();
    UnityAdsProvider provider;
};

TEST_F(UnityAdsProviderTest, InitStartsTheSdkInTestModeOnlyInDevelopmentAndListens) {
    // Each pass installs a fresh SDK and builds its own provider, so one initialize call and one
    // listener are the right counts both times. Only DEVELOPMENT changes in the shared config, and
    // testMode must follow it.
    for (bool development : {false, true}) {
        auto shared = std::make_shared<ScriptedUnityAdsSdk>();
        platform::ads::AdNetworkSdks::Use(nullptr, shared);
        config->options.Set("DEVELOPMENT", development);
        UnityAdsProvider p;
        p.Init(config);
        ASSERT_EQ(shared->initializeCalls.size(), 1u);
        EXPECT_EQ(shared->initializeCalls[0].gameId, "1234567");
        EXPECT_EQ(shared->initializeCalls[0].testMode, development);
        EXPECT_EQ(shared->listeners, std::vector<platform::ads::UnityAdsListener*>{&p});
        EXPECT_EQ(p.RewardPlacementId, "rewardedVideo");
        EXPECT_EQ(p.InterstitialPlacementId, "video");
    }
}

TEST_F(UnityAdsProviderTest, LoadsSucceedAtOnceWhileReadinessIsTheSdks) {
    provider.Init(config);
    // Only the interstitial placement is marked ready. Both loads still report success without a
    // single frame being stepped, while the two IsLoaded queries differ because they follow the
    // SDK's own readiness.
    sdk->ready["video"] = true;
    auto inter = provider.LoadInterstitial();
    auto video = provider.LoadRewardVideo();
    ASSERT_TRUE(inter.IsCompleted() && video.IsCompleted());
    EXPECT_EQ(inter.GetResult().Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(video.GetResult().Status(), AdsStatus::SUCCESS);
    EXPECT_TRUE(provider.IsInterstitialLoaded());
    EXPECT_FALSE(provider.IsRewardVideoLoaded());
}

TEST_F(UnityAdsProviderTest, ShowOfAPlacementNotReadyShowsNothing) {
    provider.Init(config);
    // No placement was marked ready, so the refusal comes back already completed and the SDK never
    // records a show.
    auto showing = provider.ShowRewardVideo();
    ASSERT_TRUE(showing.IsCompleted());
    EXPECT_EQ(showing.GetResult().Status(), AdsStatus::UNKNOWN_ERROR);
    EXPECT_EQ(showing.GetResult().Cause().Text(), "ad is not loaded.");
    EXPECT_TRUE(sdk->shows.empty());
}

TEST_F(UnityAdsProviderTest, FinishResultsBecomeTheShowsResult) {
    struct Case {
        // Held as an int so that 7, which is none of the three handled results, can go through the
        // same cast as the named ones. That row stands last because its show never completes and
        // would still be waiting when another case began.
        int result;
        bool ends;
        AdsStatus status;
        std::string cause;
    } cases[] = {
        {static_cast<int>(UnityShowResult::Finished), true, AdsStatus::SUCCESS, ""},
        {static_cast<int>(UnityShowResult::Skipped), true, AdsStatus::CANCEL, ""},
        {static_cast<int>(UnityShowResult::Failed), true, AdsStatus::INTERNAL_ERROR, "failed"},
        {7, false, AdsStatus::SUCCESS, ""},  // unknown: nothing stored, the show waits on
    };
    provider.Init(config);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Without this the show would be refused as not loaded before it reached the SDK.
        sdk->ready["rewardedVideo"] = true;
        auto showing = provider.ShowRewardVideo();
        EXPECT_EQ(sdk->shows.back(), "rewardedVideo");
        // The show is still open during these frames. Finish then reports through the listener,
        // and the frames after it let the waiting show take its entry out of provider.results and
        // complete.
        host.StepFrames(2);
        sdk->Finish("rewardedVideo", static_cast<UnityShowResult>(c.result));
        host.StepFrames(2);
        ASSERT_EQ(showing.IsCompleted(), c.ends);
        if (!c.ends) {
            EXPECT_TRUE(provider.results.empty());
            continue;
        }
        EXPECT_EQ(showing.GetResult().Status(), c.status);
        // Text is read only when there is a cause; a missing one is compared as an empty string.
        EXPECT_EQ(showing.GetResult().Cause().IsEmpty() ? "" : showing.GetResult().Cause().Text(),
                  c.cause);
        EXPECT_TRUE(provider.results.empty());  // collected
    }
}

TEST_F(UnityAdsProviderTest, BannersAreNotSupported) {
    provider.Init(config);
    // Hiding throws just as showing does, even after Init, but asking whether a banner is showing
    // is allowed and answers false.
    EXPECT_THROW(provider.ShowBanner(true), std::logic_error);
    EXPECT_THROW(provider.ShowBanner(false), std::logic_error);
    EXPECT_FALSE(provider.IsBannerShowing());
}

}  // namespace
