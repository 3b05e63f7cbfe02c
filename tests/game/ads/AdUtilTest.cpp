/*
 * Plays the two player-facing ad flows, the interstitial and the reward video, from the AdUtil
 * call to the final result. Provider "a" serves interstitials and "b" serves rewards, each
 * scripted per test, with a fake loading view and message box standing in for the screen. Time is
 * virtual: the wall clock follows the host, so the interval between interstitials and the delays
 * inside one request move together. The tests check both what was shown and when the returned task
 * ends.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/AdUtil.h"
#include "game/ads/TimeIntervalChecker.h"

namespace {

using namespace adtest;
// Waits can only end on a frame boundary, so the timing checks allow a difference of two frames.
constexpr double kFrame = 1.0 / 60.0;

// A message box that stays up until the test presses OK.
class FakeMessageDisplay : public IMessageDisplay {
public:
    engine::Task<void> Show(const std::string& title, const std::string& message) override {
        shown.emplace_back(title, message);
        // Each box gets a new completion source; reusing one that was already pressed would close
        // the next box at once.
        ok = engine::TaskCompletionSource<void>();
        return ok.GetTask();
    }
    void PressOk() { ok.TrySetResult(); }

    std::vector<std::pair<std::string, std::string>> shown;
    engine::TaskCompletionSource<void> ok;
};

class AdUtilTest : public AdManagerFixture {
protected:
    void SetUp() override {
        AdManagerFixture::SetUp();
        // The wall clock follows the virtual clock and, like a real one, moves between two reads.
        engine::WallClock::SetSourceForTests([this] {
            reads++;
            return 1000 + host.Now() + reads * 1e-6;
        });
        // The tables must be filled before Start, which passes the configuration to Init.
        config->interstitial.Set(&Class("a"), 1);
        config->reward.Set(&Class("b"), 1);
        // Wrapping the key in T(...) makes it visible in the expected texts that a message went
        // through the translator.
        AdUtil::SetTranslator([](const std::string& key) { return "T(" + key + ")"; });
        Start();
        view = &engine::SceneObject::Create("LoadingView");
        view->SetActive(false);
        AdUtil::SetLoadingView(view);
        AdUtil::SetMessageDisplay(&box);
    }
    void TearDown() override {
        // The clock source captures this fixture, so it is removed before the fixture goes away.
        engine::WallClock::SetSourceForTests(nullptr);
        AdManagerFixture::TearDown();
    }

    // Runs the reward gate to its end, noting whether the loading view was up in every frame.
    bool PlayReward(bool pressOk = true) {
        auto task = AdUtil::PlayRewardVideo();
        viewAlwaysUp = true;
        // The condition doubles as a per-frame probe. While the task runs and no box has appeared,
        // the loading view must be active; once a box is up, the view may be hidden. OK may be
        // pressed more than once, which is harmless because TrySetResult ignores repeats.
        host.RunUntil(
            [&] {
                if (!task.IsCompleted() && box.shown.empty() && !view->ActiveSelf())
                    viewAlwaysUp = false;
                if (!box.shown.empty() && pressOk) box.PressOk();
                return task.IsCompleted();
            },
            600);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_FALSE(view->ActiveSelf());
        return task.GetResult();
    }

    int64_t reads = 0;
    engine::SceneObject* view = nullptr;
    FakeMessageDisplay box;
    bool viewAlwaysUp = false;
};

TEST_F(AdUtilTest, ClassInitialisationSetsTheFiveMinuteInterval) {
    EXPECT_TRUE(AdUtil::EnableAds());
    auto* checker =
        dynamic_cast<AdManager::TimeIntervalChecker*>(&AdManager::Instance().IntervalChecker());
    ASSERT_NE(checker, nullptr);
    EXPECT_EQ(checker->interval, 300);
    EXPECT_TRUE(AdUtil::IsAvailableShow());
}

TEST_F(AdUtilTest, FirstInterstitialIsServedAndTheNextWithinFiveMinutesEndsAtOnce) {
    P("a").interstitialLoaded = true;
    P("a").showInterstitial = Step::Ok(2);
    auto first = AdUtil::ShowInterstitial(0.8f);
    double took = RunToEnd(host, first);
    EXPECT_NEAR(took, 0.8 + 2, 2 * kFrame);
    EXPECT_EQ(P("a").showInterstitialCalls, 1);

    host.AdvanceSeconds(120);
    auto second = AdUtil::ShowInterstitial(0.8f);
    // A refused request ends before its delay starts, so the player does not wait for an ad that
    // will not come.
    EXPECT_TRUE(second.IsCompleted());  // no 0.8-second wait
    EXPECT_EQ(P("a").showInterstitialCalls, 1);

    // The first request took about 2.8 s, so 2.8 + 120 + 179 puts the third about 301.8 s after
    // the first began, past the 300 s limit. The refused second request is only 179 s back, so
    // this also shows that a refusal does not restart the interval.
    host.AdvanceSeconds(301 - 120 - 2);  // 301 s after the served request was checked
    // The first show cleared the flag, so the ad has to be marked as loaded again.
    P("a").interstitialLoaded = true;
    auto third = AdUtil::ShowInterstitial(0.8f);
    EXPECT_FALSE(third.IsCompleted());
    RunToEnd(host, third);
    EXPECT_EQ(P("a").showInterstitialCalls, 2);
}

// Provider "a" keeps its default NOFILL load, so the request falls through to the house ad and
// takes 0.8 + 2.0 = 2.8 s.
TEST_F(AdUtilTest, NoProviderShowsTheBuiltInHouseInterstitial) {
    auto task = AdUtil::ShowInterstitial(0.8f);
    double took = RunToEnd(host, task);
    EXPECT_EQ(House().shows, 1);
    EXPECT_NEAR(took, 0.8 + House().closeAfter, 2 * kFrame);
}

TEST_F(AdUtilTest, DisabledAdsEndTheRequestAtOnce) {
    AdManager::Instance().SetDisableAd(true);
    auto task = AdUtil::ShowInterstitial(0.8f);
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_EQ(P("a").loadInterstitialCalls, 0);
}

TEST_F(AdUtilTest, WatchedVideoGrantsTheContinue) {
    // The video is not ready at first: the load takes a second and raises the loaded flag, and the
    // 30-second show follows. The loading view must stay up through both.
    P("b").loadReward = Step::Ok(1);
    P("b").showReward = Step::Ok(30);
    EXPECT_TRUE(PlayReward());
    EXPECT_TRUE(viewAlwaysUp);
    EXPECT_TRUE(box.shown.empty());
    EXPECT_EQ(P("b").showRewardCalls, 1);
}

TEST_F(AdUtilTest, InterstitialStandsInForAMissingVideo) {
    // The reward load fails after a second, so the gate turns to the interstitial provider, and a
    // completed interstitial also grants the reward.
    P("b").loadReward = Step::With(AdsStatus::UNKNOWN_ERROR, 1);
    P("a").loadInterstitial = Step::Ok(1);
    P("a").showInterstitial = Step::Ok(5);
    EXPECT_TRUE(PlayReward());
    EXPECT_TRUE(viewAlwaysUp);
    EXPECT_EQ(P("a").showInterstitialCalls, 1);
    EXPECT_TRUE(box.shown.empty());
}

TEST_F(AdUtilTest, NothingToShowTellsThePlayerNoFill) {
    P("b").loadReward = Step::With(AdsStatus::UNKNOWN_ERROR, 1);
    P("a").loadInterstitial = Step::With(AdsStatus::UNKNOWN_ERROR, 1);
    // The task is driven by hand here because PlayReward would press OK as soon as the box
    // appears, hiding whether the gate waits for it.
    auto task = AdUtil::PlayRewardVideo();
    host.RunUntil([&] { return !box.shown.empty(); }, 60);
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0],
              std::make_pair(std::string("T(Error)"), std::string("T(AdsStatus/NOFILL)")));
    host.AdvanceSeconds(10);
    EXPECT_FALSE(task.IsCompleted());  // false only once OK is pressed
    box.PressOk();
    host.StepFrame();
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.GetResult());
    // The house interstitial is not used as a substitute for a reward, unlike in the plain
    // interstitial flow.
    EXPECT_EQ(House().shows, 0);
}

TEST_F(AdUtilTest, ClosingTheVideoEarlySaysCancel) {
    P("b").rewardLoaded = true;
    P("b").showReward = Step::With(AdsStatus::CANCEL, 3);
    EXPECT_FALSE(PlayReward());
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].second, "T(AdsStatus/CANCEL)");
}

TEST_F(AdUtilTest, AFlowErrorIsShownAsInternalError) {
    // Ratios that leave the reward picker without a provider of positive weight.
    AdManager::Instance().RewardVideoPicker() =
        AdPicker(OrderedMap<AdManager::ProviderPtr, int32_t>{
            {AdManager::Instance().AdProviders().At(0).second, 0}});
    // The picker's only entry has weight 0, so drawing from it raises. The gate turns that into a
    // message and a false result, and its task still completes successfully.
    EXPECT_FALSE(PlayReward());
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0],
              std::make_pair(std::string("T(Error)"), std::string("T(AdsStatus/INTERNAL_ERROR)")));
}

TEST_F(AdUtilTest, WithoutAMessageBoxTheGateStillEnds) {
    // With no display set, nobody could press OK, so the gate must finish without waiting for it.
    AdUtil::SetMessageDisplay(nullptr);
    P("b").rewardLoaded = true;
    P("b").showReward = Step::With(AdsStatus::CANCEL, 1);
    auto task = AdUtil::PlayRewardVideo();
    RunToEnd(host, task);
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_FALSE(task.GetResult());
}

}  // namespace
