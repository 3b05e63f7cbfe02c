// The AdMob provider against the scripted AdMob SDK, on the headless clock.
#include "game/ads/providers/AdMobProvider.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Time.h"
#include "game/ads/AdProviderHelper.h"
#include "game/ads/AppAdConfig.h"
#include "game/ads/TestAdConfig.h"
#include "game/net/HttpRequest.h"
#include "game/net/NembraConst.h"
#include "game/net/NetTestSupport.h"
#include "platform/ads/AdNetworkSdks.h"
#include "platform/ads/scripted/ScriptedAdMobSdk.h"
#include "platform/http/ScriptedServer.h"

using platform::ads::ScriptedAdMobSdk;
using platform::ads::ScriptedLoad;

namespace {

// Runs the provider on a scripted SDK whose queues give the outcome and delay of coming loads.
// Init itself starts the interstitial and rewarded-video loads for the tables that name the
// provider, so a test that scripts those loads has to fill the queues before it calls Start.
class AdMobProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Nembra::NembraConst::SetAdsServer("http://127.0.0.1:9");  // reports fail at once
        // Has to happen before Init, which is where the provider starts the SDK.
        platform::ads::AdNetworkSdks::Use(sdk, nullptr);
        // These identifiers differ by kind and say where they come from, so a mix-up with each
        // other or with the development set shows in a failed comparison.
        config->options.Set("ADMOB_APP_ID", std::string("app-of-config"));
        config->options.Set("ADMOB_BANNER_UNIT_ID", std::string("banner-of-config"));
        config->options.Set("ADMOB_INTERSTITIAL_UNIT_ID", std::string("inter-of-config"));
        config->options.Set("ADMOB_VIDEO_UNIT_ID", std::string("video-of-config"));
    }
    void TearDown() override { platform::ads::AdNetworkSdks::Reset(); }

    // Init with the tables that name the provider: banner, interstitial, rewarded video.
    void Start(bool banner, bool interstitial, bool video) {
        if (banner) config->banner.Set(&AdMobProvider::Class(), 1);
        if (interstitial) config->interstitial.Set(&AdMobProvider::Class(), 1);
        // Weight 0 is on purpose: being named in the table is enough for a rewarded video to be
        // loaded, whatever the weight.
        if (video) config->reward.Set(&AdMobProvider::Class(), 0);
        provider->Init(config);
    }
    template <class T>
    T Finish(const engine::Task<T>& task, double maxSeconds = 60) {
        // Steps the headless clock until the task ends, for at most maxSeconds of virtual time.
        EXPECT_TRUE(host.RunUntil([&] { return task.IsCompleted(); }, maxSeconds));
        return task.GetResult();
    }

    engine::HeadlessHost host;
    std::shared_ptr<ScriptedAdMobSdk> sdk = std::make_shared<ScriptedAdMobSdk>();
    std::shared_ptr<adtest::TestAdConfig> config = std::make_shared<adtest::TestAdConfig>();
    std::shared_ptr<AdMobProvider> provider = std::make_shared<AdMobProvider>();
};

TEST_F(AdMobProviderTest, DevelopmentUsesTheTestIdentifiersButTheConfiguredBannerLook) {
    // This option swaps the app and unit identifiers for the development set. The banner's size
    // and position are still read from the configuration.
    config->options.Set("DEVELOPMENT", true);
    config->options.Set("ADMOB_AD_SIZE", AdMobBannerSize{300, 250});
    config->options.Set("ADMOB_AD_POSITION", AdMobBannerPosition::Top);
    Start(true, false, false);
    const AdOptions& dev = AdMobProvider::DEV_UNITID_OPTS();
    EXPECT_EQ(sdk->initializeCalls,
              std::vector<std::string>{std::get<std::string>(*dev.Find("ADMOB_APP_ID"))});
    ASSERT_EQ(sdk->banners.size(), 1u);
    EXPECT_EQ(sdk->banners[0]->unitId, std::get<std::string>(*dev.Find("ADMOB_BANNER_UNIT_ID")));
    EXPECT_EQ(sdk->banners[0]->size.width, 300);
    EXPECT_EQ(sdk->banners[0]->size.height, 250);
    EXPECT_EQ(sdk->banners[0]->position, platform::ads::AdMobPosition::Top);
    // The interstitial table is empty in this test, so the identifier is set even for a kind the
    // tables do not name.
    EXPECT_EQ(provider->interstitialUnitId,
              std::get<std::string>(*dev.Find("ADMOB_INTERSTITIAL_UNIT_ID")));
}

TEST_F(AdMobProviderTest, GameConfigurationMakesNoBannerAndPreparesBothFullScreenKinds) {
    provider->Init(std::make_shared<AppAdConfig>());
    EXPECT_TRUE(sdk->banners.empty());
    // With no banner made, the show has nothing to act on and must pass without effect.
    provider->ShowBanner(true);
    EXPECT_FALSE(provider->IsBannerShowing());
    // The rewarded-video table names the class with weight 0: it still loads one.
    ASSERT_TRUE(sdk->rewarded);
    EXPECT_EQ(sdk->rewarded->unitIds.size(), 1u);
    ASSERT_EQ(sdk->interstitials.size(), 1u);
    EXPECT_EQ(sdk->interstitials[0]->loads, 1);
    host.StepFrames(2);
    EXPECT_TRUE(provider->IsInterstitialLoaded());
    EXPECT_TRUE(provider->IsRewardVideoLoaded());
}

TEST_F(AdMobProviderTest, BannerStateMachine) {
    // The first load fails after 1 s and the second fills after 1 s, so each advance of 1.1 s
    // below goes just past one answer.
    sdk->bannerLoads = {ScriptedLoad::Fail("No fill.", 1), ScriptedLoad::Fill(1)};
    Start(true, false, false);
    auto& banner = *sdk->banners[0];
    int firstErrors = 0, secondErrors = 0;
    provider->ShowBanner(true, [&] { firstErrors++; });
    provider->ShowBanner(true, [&] { secondErrors++; });  // while loading: only the callback
    EXPECT_EQ(banner.loads, 1);
    EXPECT_EQ(provider->BannerState, LoadState::LOADING);
    EXPECT_TRUE(banner.shown);  // shown while it loads
    host.AdvanceSeconds(1.1);
    EXPECT_EQ(provider->BannerState, LoadState::ERROR);
    // The second call replaced the callback of the first, so only the later caller hears of the
    // failure.
    EXPECT_EQ(firstErrors, 0);
    EXPECT_EQ(secondErrors, 1);

    provider->ShowBanner(true);  // an error is left by the next show
    EXPECT_EQ(banner.loads, 2);
    host.AdvanceSeconds(1.1);
    EXPECT_EQ(provider->BannerState, LoadState::LOADED);
    // Hiding leaves the state at LOADED, which is why the next show needs no load.
    provider->ShowBanner(false);
    EXPECT_FALSE(banner.shown);
    EXPECT_FALSE(provider->IsBannerShowing());
    provider->ShowBanner(true);
    EXPECT_EQ(banner.loads, 2);  // loaded: shown without a new load
    EXPECT_TRUE(banner.shown);
    EXPECT_TRUE(provider->IsBannerShowing());
}

TEST_F(AdMobProviderTest, FailureMessagesMapToNoFillOnlyWithTheExactWords) {
    // The words "No fill" may stand anywhere in the message, but upper and lower case must match:
    // "Request Error: No fill" is NOFILL while "no fill" is an unknown error. The full message is
    // kept as the cause either way.
    struct Case {
        std::string message;
        AdsStatus status;
    } cases[] = {
        {"No fill.", AdsStatus::NOFILL},
        {"Request Error: No fill", AdsStatus::NOFILL},
        {"no fill", AdsStatus::UNKNOWN_ERROR},
        {"NO FILL", AdsStatus::UNKNOWN_ERROR},
        {"Network error", AdsStatus::UNKNOWN_ERROR},
    };
    Start(false, true, true);
    host.StepFrames(2);  // Init's loads fill
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Both kinds are put back to not loaded so that the loads below meet the scripted
        // failures. The interstitial is dropped as an object; the rewarded video is one object
        // that stays, so its flag is cleared instead.
        provider->InterstitialAd.reset();
        sdk->interstitialLoads = {ScriptedLoad::Fail(c.message)};
        sdk->rewardLoads = {ScriptedLoad::Fail(c.message)};
        sdk->rewarded->loaded = false;
        RewardResult inter = Finish(provider->LoadInterstitial());
        RewardResult video = Finish(provider->LoadRewardVideo());
        EXPECT_EQ(inter.Status(), c.status);
        EXPECT_EQ(video.Status(), c.status);
        EXPECT_EQ(inter.Cause().Text(), c.message);
        EXPECT_EQ(video.Cause().Text(), c.message);
    }
}

TEST_F(AdMobProviderTest, EachFailedLoadPostsOneTextReport) {
    testsupport::ScriptedServer capture([](const testsupport::ScriptedRequest&) {
        return testsupport::ScriptedReply::Status(200, "OK");
    });
    // Replaces the address from SetUp, and has to come before Start, because the loads that fail
    // and send the reports begin in Init.
    Nembra::NembraConst::SetAdsServer(capture.Url(""));
    sdk->interstitialLoads = {ScriptedLoad::Fail("No fill.")};
    sdk->rewardLoads = {ScriptedLoad::Fail("Timeout")};
    Start(false, true, true);
    // The reports travel over real loopback HTTP: bounded by wall time, not by virtual frames,
    // which a loaded machine could step through before the server has read them.
    ASSERT_TRUE(nettest::StepUntil(
        host, [&] { return capture.Requests().size() >= 2; }, 30));
    auto requests = capture.Requests();
    // A set, because the two reports may arrive in either order.
    std::set<std::string> bodies;
    for (auto& r : requests) {
        EXPECT_EQ(r.method, "POST");
        EXPECT_EQ(r.target, "/admobError");
        EXPECT_EQ(r.headers["content-type"], "text/plain");
        EXPECT_EQ(r.headers["x-device"], Nembra::HttpRequest::DeviceModel());
        bodies.insert(r.body);
    }
    EXPECT_EQ(bodies,
              (std::set<std::string>{"LoadInterstitial: No fill.", "LoadRewardVideo: Timeout"}));
    // Another second of frames shows that neither report is sent twice.
    host.AdvanceSeconds(1);
    EXPECT_EQ(capture.Requests().size(), 2u);
}

TEST_F(AdMobProviderTest, FailedInterstitialIsDroppedAndTheNextLoadAsksAgain) {
    sdk->interstitialLoads = {ScriptedLoad::Fail("No fill.", 2), ScriptedLoad::Fill(3)};
    Start(false, true, false);
    // The first load fails at 2 s. The ad object is dropped then, but the result stays readable in
    // InterstitialLoadResult.
    host.AdvanceSeconds(2.1);
    EXPECT_EQ(provider->InterstitialAd, nullptr);
    EXPECT_EQ(provider->InterstitialLoadResult->Status(), AdsStatus::NOFILL);

    double start = engine::Time::Seconds();
    auto loading = provider->LoadInterstitial();
    RewardResult result = Finish(loading);
    EXPECT_EQ(result.Status(), AdsStatus::SUCCESS);
    // The wait is that of the second load alone, 3 s, give or take two frames of 1/60 s.
    EXPECT_NEAR(engine::Time::Seconds() - start, 3, 2.0 / 60);
    ASSERT_EQ(sdk->interstitials.size(), 2u);
    EXPECT_EQ(sdk->interstitials[1]->loads, 1);
    EXPECT_EQ(sdk->interstitials[0]->loads, 1);  // the failed one is never asked again
}

TEST_F(AdMobProviderTest, LateAnswerMeetsTheTimeOutAndStillCounts) {
    sdk->interstitialLoads = {ScriptedLoad::Fill(12)};
    // No table names the provider, so Init starts no load and the scripted answer of 12 s is left
    // for the load under test.
    Start(false, false, false);
    double start = engine::Time::Seconds();
    RewardResult result = Finish(AdProviderHelper::LoadInterstitialWithTimeout(provider, 10));
    EXPECT_EQ(result.Status(), AdsStatus::TIMEOUT);
    EXPECT_NEAR(engine::Time::Seconds() - start, 10, 1.5 / 60);
    // 10 s and 2.1 s make 12.1 s, just past the answer at 12 s. The time-out ended only the
    // caller's wait, not the load.
    host.AdvanceSeconds(2.1);
    EXPECT_TRUE(provider->IsInterstitialLoaded());  // the load went on and filled
}

TEST_F(AdMobProviderTest, ClosingAnInterstitialEndsTheShowAndHasStartedTheNextLoad) {
    Start(false, true, false);
    host.StepFrames(2);
    ASSERT_TRUE(provider->IsInterstitialLoaded());
    auto showing = provider->ShowInterstitial();
    host.StepFrames(3);
    // The show lasts as long as the ad is on screen; frames passing do not end it.
    EXPECT_FALSE(showing.IsCompleted());
    EXPECT_EQ(sdk->interstitials[0]->shows, 1);
    sdk->interstitials[0]->Close();
    // No frame has been stepped since Close, so the next load starts inside the close itself,
    // before the waiting caller goes on.
    EXPECT_EQ(sdk->interstitials.size(), 2u);  // the next one is already loading
    EXPECT_EQ(sdk->interstitials[1]->loads, 1);
    EXPECT_EQ(Finish(showing).Status(), AdsStatus::SUCCESS);
}

TEST_F(AdMobProviderTest, RewardedVideoSucceedsOnlyWhenTheRewardCameBeforeTheClose) {
    struct Case {
        bool loaded, rewardFirst, rewardAfter;
        AdsStatus status;
    } cases[] = {
        {true, true, false, AdsStatus::SUCCESS},
        {true, false, false, AdsStatus::CANCEL},
        {true, false, true, AdsStatus::CANCEL},
        {false, false, false, AdsStatus::INTERNAL_ERROR},
    };
    Start(false, false, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "loaded " << c.loaded << " reward " << c.rewardFirst);
        // Gives the load started by Init, or by the close of the round before, the frames it needs
        // to fill.
        host.StepFrames(2);
        auto& video = *sdk->rewarded;
        // Set by hand to force the last case, in which the video is not ready although a load was
        // made.
        video.loaded = c.loaded;
        int shows = video.shows;
        auto showing = provider->ShowRewardVideo();
        host.StepFrames(2);
        if (c.loaded) {
            EXPECT_EQ(video.shows, shows + 1);
            if (c.rewardFirst) video.Reward();
            // unitIds grows by one with each load, so its size serves as the load count.
            size_t loads = video.unitIds.size();
            video.Close();
            // The close has already settled the outcome, so a reward arriving now leaves it at
            // CANCEL.
            if (c.rewardAfter) video.Reward();
            EXPECT_EQ(video.unitIds.size(), loads + 1);  // the close starts the next load
        } else {
            // A video that is not loaded never reaches the SDK's show; the task ends with
            // INTERNAL_ERROR instead of waiting for a close that cannot come.
            EXPECT_EQ(video.shows, shows);
        }
        EXPECT_EQ(Finish(showing).Status(), c.status);
    }
}

TEST_F(AdMobProviderTest, AnSdkThatCannotStartMakesInitRaiseAndLoadsFailAsItsOwn) {
    // Has to be set before Start, since the SDK is started within Init.
    sdk->failToStart = true;
    EXPECT_THROW(Start(false, true, true), std::runtime_error);
    EXPECT_TRUE(sdk->interstitials.empty());
    // After the failed Init a load does not throw and does not run into the 10 s limit: it reports
    // INTERNAL_ERROR, which a caller can tell from TIMEOUT and NOFILL.
    RewardResult result = Finish(AdProviderHelper::LoadInterstitialWithTimeout(provider, 10));
    EXPECT_EQ(result.Status(), AdsStatus::INTERNAL_ERROR);
}

}  // namespace
