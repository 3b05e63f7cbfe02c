/*
 * Runs the interstitial and reward flows against scripted providers on simulated time and checks
 * the result, the time taken and the calls that reached the providers. A test fills the tables in
 * config, calls Start to build the providers and pickers, and then scripts the providers through
 * P, as they don't exist earlier. Since picks are random, a test that depends on the order sets
 * the picker's current provider or tries seeds until it has seen both draws. A table of rows
 * covers how the reward flow combines load, network check, show and fallback.
 */
#include <gtest/gtest.h>

#include "game/ads/AdProviderHelper.h"
#include "game/ads/AdTestSupport.h"
#include "game/ads/CountIntervalChecker.h"
#include "game/ads/EmptyPickerError.h"

namespace {

using namespace adtest;
using ProviderPtr = AdManager::ProviderPtr;
// Time moves in frames, so durations are compared with a tolerance of a few frames, not for
// equality.
constexpr double kFrame = 1.0 / 60.0;

class AdFlowsTest : public AdManagerFixture {
protected:
    // Equal weights leave the first pick open. Tests may still change or replace these tables, as
    // long as they do so before Start.
    void SetUp() override {
        AdManagerFixture::SetUp();
        config->interstitial.Set(&Class("a"), 10);
        config->interstitial.Set(&Class("b"), 10);
        config->reward.Set(&Class("a"), 10);
        config->reward.Set(&Class("b"), 10);
    }
    // Call it after Start and with an id from the tables: the result of Find is dereferenced
    // unchecked.
    ProviderPtr Ptr(const std::string& id) {
        return *AdManager::Instance().AdProviders().Find(&Class(id));
    }
    // Runs `task` to its end; its result and the frame time it took.
    std::pair<RewardResult, double> Finish(const engine::Task<RewardResult>& task,
                                           double max = 600) {
        // The limit of 600 simulated seconds leaves room for the longest wait here, the 100 s load
        // without a time-out.
        double took = RunToEnd(host, task, max);
        // A faulted task is reported here first; GetResult below would then throw the task's
        // error.
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        return {task.GetResult(), took};
    }
};

// With an interval of 2 the first request is counted and refused. The refusal is a SUCCESS that is
// already there when the call returns, so a caller can't tell it from a shown ad by its status.
TEST_F(AdFlowsTest, RefusedByTheIntervalGivesSuccessAtOnceAndAsksNobody) {
    AdManager& m = Start();
    m.SetInterstitialIntervalCount(2);
    auto task = m.ShowInterstitial();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(P("a").loadInterstitialCalls + P("b").loadInterstitialCalls, 0);

    auto& counter = dynamic_cast<AdManager::CountIntervalChecker&>(m.IntervalChecker());
    EXPECT_EQ(counter.callCount, 1);
    // The first argument skips the interval check, so this request goes on to the providers and
    // then to the house interstitial.
    auto ignored = m.ShowInterstitial(true);
    Finish(ignored);
    EXPECT_EQ(counter.callCount, 1);  // neither counted nor moved
    EXPECT_EQ(House().shows, 1);      // both providers had no fill
}

// Disabled ads give SUCCESS before the call returns and without asking a provider, for both kinds
// of ad.
TEST_F(AdFlowsTest, DisabledAdsEndAtOnceUnlessIgnored) {
    AdManager& m = Start();
    m.SetDisableAd(true);
    auto task = m.ShowInterstitial();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(task.GetResult().Status(), AdsStatus::SUCCESS);
    auto reward = m.ShowRewardVideo(15);
    ASSERT_TRUE(reward.IsCompletedSuccessfully());
    EXPECT_EQ(reward.GetResult().Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(P("a").loadRewardCalls + P("a").loadInterstitialCalls, 0);
    // The second argument overrides the disabled state, so the flow walks the providers and ends
    // at the house interstitial.
    Finish(m.ShowInterstitial(false, true, 10));
    EXPECT_EQ(House().shows, 1);
}

// The current provider already holds an ad, so the flow goes straight to its show and lasts just
// the 4 s of that show.
TEST_F(AdFlowsTest, LoadedInterstitialIsShownWithoutALoad) {
    AdManager& m = Start();
    P("b").interstitialLoaded = true;
    P("b").showInterstitial = Step::With(AdsStatus::SUCCESS, 4);
    m.InterstitialPicker().SetCurrent(Ptr("b"));
    auto [result, took] = Finish(m.ShowInterstitial(false, false, 10));
    EXPECT_EQ(result.Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(P("b").showInterstitialCalls, 1);
    EXPECT_EQ(P("b").loadInterstitialCalls, 0);
    EXPECT_NEAR(took, 4, 2 * kFrame);
}

// The helper turns each way a load can go wrong into a result, so its task completes without a
// fault: silence becomes TIMEOUT with the limit in its cause, and an error becomes INTERNAL_ERROR,
// whether raised later or in the call itself.
TEST_F(AdFlowsTest, LoadWithTimeoutGivesTimeoutWithItsCause) {
    Start();
    P("a").loadInterstitial = Step{Step::Never};
    auto task = AdProviderHelper::LoadInterstitialWithTimeout(Ptr("a"), 10);
    auto [result, took] = Finish(task);
    EXPECT_EQ(result.Status(), AdsStatus::TIMEOUT);
    EXPECT_EQ(result.Cause().Text(), "timeout: 10");
    EXPECT_NEAR(took, 10, 2 * kFrame);

    P("a").loadReward = Step{Step::Raise};
    auto raised = Finish(AdProviderHelper::LoadRewardVideoWithTimeout(Ptr("a"), 15)).first;
    EXPECT_EQ(raised.Status(), AdsStatus::INTERNAL_ERROR);
    EXPECT_TRUE(raised.Cause().IsError());
    P("a").loadReward = Step{Step::RaiseAtCall};
    EXPECT_EQ(Finish(AdProviderHelper::LoadRewardVideoWithTimeout(Ptr("a"))).first.Status(),
              AdsStatus::INTERNAL_ERROR);
    // An answer within the limit, here after 3 s of 5, keeps the provider's own status.
    P("a").loadReward = Step::With(AdsStatus::UNKNOWN_ERROR, 3);
    EXPECT_EQ(Finish(AdProviderHelper::LoadRewardVideoWithTimeout(Ptr("a"), 5)).first.Status(),
              AdsStatus::UNKNOWN_ERROR);
}

// A limit of 0 means no limit, not an immediate time-out: the answer after 100 s still counts.
TEST_F(AdFlowsTest, ZeroTimeOutWaitsWithoutLimit) {
    Start();
    P("a").loadInterstitial = Step::Ok(100);
    auto [result, took] = Finish(AdProviderHelper::LoadInterstitialWithTimeout(Ptr("a"), 0));
    EXPECT_EQ(result.Status(), AdsStatus::SUCCESS);
    EXPECT_NEAR(took, 100, 2 * kFrame);
}

// The walk spends 10 s on a's time-out, 1 s on b's load and 3 s on b's show, 14 s in all. Then the
// picker draws again: if it lands on a, that one is preloaded; if it stays on b, nothing is. The
// preload of a gets no answer, yet the flow still takes 14 s, so it doesn't wait for the preload.
TEST_F(AdFlowsTest, FirstTimesOutSecondIsShownThenThePreloadRule) {
    AdManager& m = Start();
    P("a").loadInterstitial = Step{Step::Never};
    P("b").loadInterstitial = Step::Ok(1);
    P("b").showInterstitial = Step::With(AdsStatus::SUCCESS, 3);
    bool preloadedOther = false, keptShown = false;
    // At most 39 seeds are tried, and the loop stops once both draws have been seen. Counts are
    // compared with those from before the round, because the providers live on through the loop.
    for (uint64_t seed = 1; seed < 40 && !(preloadedOther && keptShown); ++seed) {
        engine::Random::InitState(seed);
        int aLoads = P("a").loadInterstitialCalls, bLoads = P("b").loadInterstitialCalls;
        int bShows = P("b").showInterstitialCalls;
        // The last round may have left b as current, and the walk must start at a to meet the
        // time-out.
        m.InterstitialPicker().SetCurrent(Ptr("a"));
        auto [result, took] = Finish(m.ShowInterstitial(false, false, 10));
        EXPECT_EQ(result.Status(), AdsStatus::SUCCESS);
        EXPECT_NEAR(took, 10 + 1 + 3, 3 * kFrame);
        EXPECT_EQ(P("b").showInterstitialCalls, bShows + 1);
        EXPECT_EQ(House().shows, 0);
        EXPECT_EQ(P("b").loadInterstitialCalls,
                  bLoads + 1);  // never a preload on the one just shown
        if (m.InterstitialPicker().Current() == Ptr("a")) {
            preloadedOther = true;
            EXPECT_EQ(P("a").loadInterstitialCalls, aLoads + 2);  // the walk's load and the preload
        } else {
            keptShown = true;
            EXPECT_EQ(P("a").loadInterstitialCalls, aLoads + 1);
        }
    }
    EXPECT_TRUE(preloadedOther && keptShown);
}

// Four kinds of failure in one walk: no fill and a raised error after 0.5 s each, an error in the
// call that takes no time, and a 10 s time-out. With the 2 s house close that makes 13 s, in
// whatever order the providers are drawn.
TEST_F(AdFlowsTest, EveryProviderFailingShowsTheBuiltInHouseInterstitial) {
    config->interstitial.Set(&Class("c"), 10);
    config->interstitial.Set(&Class("d"), 10);
    AdManager& m = Start();
    P("a").loadInterstitial = Step::With(AdsStatus::NOFILL, 0.5);
    P("b").loadInterstitial = Step{Step::Raise, AdsStatus::SUCCESS, 0.5};
    P("c").loadInterstitial = Step{Step::RaiseAtCall};
    P("d").loadInterstitial = Step{Step::Never};
    House().closeAfter = 2;
    auto [result, took] = Finish(m.ShowInterstitial(false, false, 10, false));
    EXPECT_EQ(result.Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(House().shows, 1);
    EXPECT_NEAR(took, 0.5 + 0.5 + 10 + 2, 4 * kFrame);
    for (const char* id : {"a", "b", "c", "d"}) EXPECT_EQ(P(id).showInterstitialCalls, 0);

    // With the last argument true the house interstitial is not shown and the caller gets NOFILL,
    // although other providers raised or timed out.
    auto [fallback, took2] = Finish(m.ShowInterstitial(false, false, 10, true));
    EXPECT_EQ(fallback.Status(), AdsStatus::NOFILL);
    EXPECT_EQ(House().shows, 1);
}

// The load of a needs 12 s but the flow gives it 10, so the house interstitial is shown instead.
// The late answer must not touch that ended flow, yet the ad it brought is kept and serves the
// next request.
TEST_F(AdFlowsTest, LateLoadAfterItsTimeOutIsIgnoredButLeavesTheAdReady) {
    AdManager& m = Start();
    P("a").loadInterstitial = Step::Ok(12);
    P("b").loadInterstitial = Step::With(AdsStatus::NOFILL);
    m.InterstitialPicker().SetCurrent(Ptr("a"));
    auto [first, took] = Finish(m.ShowInterstitial(true, false, 10));
    EXPECT_EQ(House().shows, 1);
    // The flow lasted at least 10 s, so 5 more take the clock past a's answer at 12 s.
    host.AdvanceSeconds(5);
    EXPECT_TRUE(P("a").interstitialLoaded);
    m.InterstitialPicker().SetCurrent(Ptr("a"));
    Finish(m.ShowInterstitial(true, false, 10));
    EXPECT_EQ(P("a").showInterstitialCalls, 1);
}

// Both the load and the show answer twice. A flow that acted on the second load answer would show
// the ad again, and one that acted on the second show answer would end again.
TEST_F(AdFlowsTest, AnAnswerGivenTwiceEndsTheFlowOnce) {
    AdManager& m = Start();
    P("a").loadInterstitial = Step{Step::Twice, AdsStatus::SUCCESS, 1};
    P("a").showInterstitial = Step{Step::Twice, AdsStatus::SUCCESS, 2};
    m.InterstitialPicker().SetCurrent(Ptr("a"));
    auto task = m.ShowInterstitial(true, false, 10);
    int ends = 0;
    task.OnDone([&] { ends++; });
    // Load and show take 3 s together; the rest of the 10 s leaves time for the repeated answers.
    host.AdvanceSeconds(10);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(task.GetResult().Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(P("a").showInterstitialCalls, 1);
}

// An entry of weight 0 still creates its provider but leaves the picker with nothing to draw. That
// is reported as a fault, already present when the call returns, and not as an ads status, so
// callers of these two methods must be ready for an exception.
TEST_F(AdFlowsTest, EmptyPickerEndsTheFlowWithAnError) {
    config->interstitial = RatioTable{};
    config->interstitial.Set(&Class("a"), 0);
    config->reward = RatioTable{};
    config->reward.Set(&Class("a"), 0);
    AdManager& m = Start();
    auto task = m.ShowInterstitial();
    ASSERT_TRUE(task.IsFaulted());
    EXPECT_THROW(task.GetResult(), EmptyPickerError);
    auto reward = m.ShowRewardVideo(15);
    ASSERT_TRUE(reward.IsFaulted());
    EXPECT_THROW(reward.GetResult(), EmptyPickerError);
}

// The reward flow's outcomes, row by row. Providers a then b offer videos, c interstitials.
struct RewardRow {
    // Becomes part of the test's name, so gtest needs it unique and made of letters, digits or
    // underscores.
    const char* name;
    bool disabled;
    Step aLoad, bLoad;
    // The answer that the network checks give after 0.25 s.
    bool networkOk;
    // Given to both a and b, so the row holds whichever of them gets to show its video.
    AdsStatus videoShow;
    AdsStatus interstitialLoad;  // c's answer in the fallback
    bool interstitialFallback, allowNoFill;
    AdsStatus expected;
    // The video count is the sum over a and b; the interstitial count is c's alone.
    int videosShown, interstitialsShown;
};

class RewardFlowTable : public AdFlowsTest, public ::testing::WithParamInterface<RewardRow> {};

TEST_P(RewardFlowTable, GivesTheOutcomeOfItsRow) {
    const RewardRow& row = GetParam();
    // Leaves c as the sole interstitial provider, so what the fallback meets is set by the row and
    // not by a draw.
    config->interstitial = RatioTable{};
    config->interstitial.Set(&Class("c"), 1);
    AdManager& m = Start();
    m.SetDisableAd(row.disabled);
    P("a").loadReward = row.aLoad;
    P("b").loadReward = row.bLoad;
    P("a").showReward = P("b").showReward = Step::With(row.videoShow, 5);
    P("c").loadInterstitial = Step::With(row.interstitialLoad, 1);
    P("c").showInterstitial = Step::Ok(3);
    headerAnswer = row.networkOk;
    // Well inside the 1.5 s limit of the check, so the answer decides the row and not its absence.
    headerDelay = 0.25;
    // Starts the walk at a, so a row such as shownSuccessFallback has a fail first and b's video
    // shown.
    m.RewardVideoPicker().SetCurrent(Ptr("a"));

    auto [result, took] =
        Finish(m.ShowRewardVideo(15, false, row.interstitialFallback, row.allowNoFill));
    // Comparing names makes a failed row print readable statuses.
    EXPECT_EQ(AdsStatusName(result.Status()), AdsStatusName(row.expected));
    EXPECT_EQ(P("a").showRewardCalls + P("b").showRewardCalls, row.videosShown);
    EXPECT_EQ(P("c").showInterstitialCalls, row.interstitialsShown);
    EXPECT_EQ(House().shows, 0);  // the reward fallback never shows the house interstitial
}

// One second is far below the 15 s time-out passed by the test, so no row ends in TIMEOUT.
const Step kOk = Step::Ok(1);
const Step kNoFill = Step::With(AdsStatus::NOFILL, 1);
const Step kFail = Step::With(AdsStatus::UNKNOWN_ERROR, 1);
constexpr auto S = AdsStatus::SUCCESS;
constexpr auto NF = AdsStatus::NOFILL;
constexpr auto UE = AdsStatus::UNKNOWN_ERROR;
constexpr auto IE = AdsStatus::INTERNAL_ERROR;
constexpr auto CA = AdsStatus::CANCEL;

// The rows fix these rules. A cancelled video stands, even with the fallback on; a video that
// failed to show, or wasn't shown at all, goes to the fallback if allowed. Without it, a failed
// show keeps its own status, while no video or a failed network check gives INTERNAL_ERROR. In
// unstableNoFillAllowed a has no fill and b loads, but the check fails: allowNoFill turns the
// result into SUCCESS with nothing shown. In unstableFallbackFails c answers UNKNOWN_ERROR and the
// caller gets NOFILL.
INSTANTIATE_TEST_SUITE_P(
    Rows, RewardFlowTable,
    ::testing::Values(
        RewardRow{"disabled", true, kOk, kOk, true, S, S, false, false, S, 0, 0},
        RewardRow{"disabledFallback", true, kOk, kOk, true, S, S, true, false, S, 0, 0},
        RewardRow{"shownSuccess", false, kOk, kOk, true, S, S, false, false, S, 1, 0},
        RewardRow{"shownSuccessFallback", false, kFail, kOk, true, S, S, true, false, S, 1, 0},
        RewardRow{"shownCancel", false, kOk, kOk, true, CA, S, false, false, CA, 1, 0},
        RewardRow{"shownCancelFallback", false, kOk, kOk, true, CA, S, true, false, CA, 1, 0},
        RewardRow{"shownFailed", false, kOk, kOk, true, UE, S, false, false, UE, 1, 0},
        RewardRow{"shownFailedFallback", false, kOk, kOk, true, UE, S, true, false, S, 1, 1},
        RewardRow{"shownFailedFallbackNoFill", false, kOk, kOk, true, UE, NF, true, false, NF, 1,
                  0},
        RewardRow{"shownFailedFallbackNoFillAllowed", false, kOk, kOk, true, UE, NF, true, true, S,
                  1, 0},
        RewardRow{"unstable", false, kOk, kOk, false, S, S, false, false, IE, 0, 0},
        RewardRow{"unstableNoFillAllowed", false, kNoFill, kOk, false, S, S, false, true, S, 0, 0},
        RewardRow{"unstableNoFillNotAllowed", false, kNoFill, kOk, false, S, S, false, false, IE, 0,
                  0},
        RewardRow{"unstableFallback", false, kOk, kOk, false, S, S, true, false, S, 0, 1},
        RewardRow{"unstableFallbackFails", false, kOk, kOk, false, S, UE, true, false, NF, 0, 0},
        RewardRow{"noVideo", false, kFail, kFail, true, S, S, false, false, IE, 0, 0},
        RewardRow{"noVideoNoFillAllowed", false, kNoFill, kFail, true, S, S, false, true, S, 0, 0},
        RewardRow{"noVideoFallback", false, kFail, kFail, true, S, S, true, false, S, 0, 1},
        RewardRow{"noVideoFallbackNoFill", false, kFail, kNoFill, true, S, NF, true, false, NF, 0,
                  0},
        RewardRow{"noVideoFallbackNoFillAllowed", false, kNoFill, kFail, true, S, UE, true, true, S,
                  0, 0}),
    [](const auto& row) { return std::string(row.param.name); });

// The video is loaded already, so the network check is the sole wait. Once both of its requests
// have answered no, at 0.2 s, the flow ends without using up the 1.5 s limit.
TEST_F(AdFlowsTest, FailedNetworkChecksEndWithoutWaitingTheFullCheck) {
    AdManager& m = Start();
    P("a").rewardLoaded = true;
    m.RewardVideoPicker().SetCurrent(Ptr("a"));
    headerAnswer = false;
    headerDelay = 0.2;
    auto [result, took] = Finish(m.ShowRewardVideo(15, false, false, false));
    EXPECT_EQ(result.Status(), AdsStatus::INTERNAL_ERROR);
    EXPECT_LT(took, 0.2 + 3 * kFrame);
    EXPECT_EQ(headerChecks, 2);
    EXPECT_EQ(P("a").showRewardCalls, 0);
    EXPECT_TRUE(P("a").rewardLoaded);  // the loaded video stays with its provider
}

// Both requests stay silent for 100 s, so the limit of 1.5 s ends the flow. Giving up doesn't
// cancel them, which is why the clock is then moved 101 s on to let them answer.
TEST_F(AdFlowsTest, SilentNetworkChecksGiveUpAfterOneAndAHalfSeconds) {
    AdManager& m = Start();
    P("a").rewardLoaded = true;
    m.RewardVideoPicker().SetCurrent(Ptr("a"));
    headerDelay = 100;
    auto [result, took] = Finish(m.ShowRewardVideo(15, false, false, false));
    EXPECT_EQ(result.Status(), AdsStatus::INTERNAL_ERROR);
    EXPECT_NEAR(took, 1.5, 2 * kFrame);
    EXPECT_EQ(headerChecks, 2);
    EXPECT_EQ(headerAnswers, 0);  // the two checks still run...
    host.AdvanceSeconds(101);
    EXPECT_EQ(headerAnswers, 2);
    EXPECT_EQ(P("a").showRewardCalls, 0);  // ...and their late answers change nothing
}

// After a shown video the picker draws the next provider: another one is preloaded at once, the
// one just shown never is. Seeds run until both draws have been seen.
TEST_F(AdFlowsTest, PreloadAfterARewardedVideo) {
    AdManager& m = Start();
    P("a").showReward = Step::Ok(5);
    bool preloadedOther = false, keptShown = false;
    for (uint64_t seed = 1; seed < 40 && !(preloadedOther && keptShown); ++seed) {
        engine::Random::InitState(seed);
        // Set again in each round so that the flow starts with a ready video and any change in a's
        // load count would have to come from a preload.
        P("a").rewardLoaded = true;
        m.RewardVideoPicker().SetCurrent(Ptr("a"));
        const int aLoads = P("a").loadRewardCalls, bLoads = P("b").loadRewardCalls;
        auto [result, took] = Finish(m.ShowRewardVideo(15, false, true, false));
        EXPECT_EQ(result.Status(), AdsStatus::SUCCESS);
        EXPECT_EQ(P("a").loadRewardCalls, aLoads);
        if (m.RewardVideoPicker().Current() == Ptr("b")) {
            preloadedOther = true;
            EXPECT_EQ(P("b").loadRewardCalls, bLoads + 1);
        } else {
            keptShown = true;
            EXPECT_EQ(P("b").loadRewardCalls, bLoads);
        }
    }
    EXPECT_TRUE(preloadedOther && keptShown);
}

// The two pickers are set to different providers, which shows that each preload follows its own
// picker. a's reward load isn't scripted here and answers NOFILL, which the preload passes on.
TEST_F(AdFlowsTest, PreLoadsAskTheCurrentProvider) {
    AdManager& m = Start();
    m.InterstitialPicker().SetCurrent(Ptr("b"));
    m.RewardVideoPicker().SetCurrent(Ptr("a"));
    P("b").loadInterstitial = Step::Ok(2);
    EXPECT_EQ(Finish(m.PreLoadInterstitial()).first.Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(Finish(m.PreloadRewardVideo()).first.Status(), AdsStatus::NOFILL);
    EXPECT_EQ(P("b").loadInterstitialCalls, 1);
    EXPECT_EQ(P("a").loadRewardCalls, 1);
}

// With an interval of 2 and a count starting at 1 the next request is due. Asking twice gives true
// twice, as the count stays at 1; a look that counted would use up the turn of the real request.
TEST_F(AdFlowsTest, IsAvailableShowInterstitialLooksWithoutCounting) {
    AdManager& m = Start();
    m.SetInterstitialIntervalCount(2, 1);
    EXPECT_TRUE(m.IsAvailableShowInterstitial());
    EXPECT_TRUE(m.IsAvailableShowInterstitial());
    m.SetDisableAd(true);
    EXPECT_FALSE(m.IsAvailableShowInterstitial());
    m.SetDisableAd(false);
    // The cast is to a reference, so another kind of checker would throw std::bad_cast here.
    EXPECT_EQ(dynamic_cast<AdManager::CountIntervalChecker&>(m.IntervalChecker()).callCount, 1);
}

// The answer is yes but comes at 3 s, after the flow gave up at 1.5 s. It must not start a video
// for a caller that has already been told of an error.
TEST_F(AdFlowsTest, LateNetworkAnswersAfterTheCheckGaveUpChangeNothing) {
    AdManager& m = Start();
    P("a").rewardLoaded = true;
    m.RewardVideoPicker().SetCurrent(Ptr("a"));
    headerAnswer = true;
    headerDelay = 3.0;
    auto [result, took] = Finish(m.ShowRewardVideo(15, false, false, false));
    EXPECT_EQ(result.Status(), AdsStatus::INTERNAL_ERROR);
    host.AdvanceSeconds(5);
    EXPECT_EQ(P("a").showRewardCalls, 0);
}

}  // namespace
