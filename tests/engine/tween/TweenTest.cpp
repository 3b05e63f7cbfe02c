/*
 * Checks the value tweens themselves: easing, delays, loops, callbacks, handles, time scales and
 * delayed calls. A test builds a tween from a getter and a setter lambda, advances it with the
 * fixture's Run or with TweenManager::Update, and compares the written value or the recorded
 * events. Tweens may still refer to a test's locals when its body returns; that works because no
 * update follows before TearDown resets the manager, and a reset runs no callbacks.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// Tweens made by Linear share the one field value, so a test that needs two independent results
// gives the second tween a local variable of its own.
class TweenTest : public testing::TweenFixture {
protected:
    // A linear 0 -> 1 tween of `value` over `duration` seconds.
    Tween Linear(float duration = 1.0f) {
        // The lambdas reach value through this, so a test can change it between frames and the
        // getter sees the change when it is next called.
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, duration)
            .SetEase(Ease::Linear);
    }
    float value = 0;
    // Callbacks append their names here, so one comparison checks both which of them ran and in
    // what order.
    std::vector<std::string> events;
};

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    Run(0.25f);
    // OutQuad at a quarter of the time gives 1 - 0.75 * 0.75 = 0.4375; InQuad below gives 0.25 *
    // 0.25 = 0.0625.
    EXPECT_FLOAT_EQ(value, 0.4375f);
    // The default applies to tweens made after this call; the fixture's reset puts OutQuad back
    // for the next test.
    TweenManager::SetDefaultEase(Ease::InQuad);
    float other = 0;
    Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(other, 0.0625f);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    Linear(1.0f).SetDelay(0.5f);
    Run(0.25f);
    value = 0.5f;  // moved by someone else during the delay
    // This ends the delay exactly, so the tween starts from 0.5 rather than 0, and half its
    // duration later it is at 0.75.
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
}

TEST_F(TweenTest, VectorAndColorTweensReachTheirEndsExactly) {
    Vector3 v{1, 2, 3};
    Color c{0, 0, 0, 0};
    // 0.3 s is no multiple of the 0.0625 s step: the tween still runs at 0.25 s and passes its end
    // in the fifth frame, at 0.3125 s. The ends are compared with exact equality, so an
    // interpolation that leaves rounding error would fail.
    Tweens::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3{0.1f, -7.3f, 1e-3f}, 0.3f);
    Tweens::To([&] { return c; }, [&](Color x) { c = x; }, Color{0.3f, 0.6f, 0.9f, 0.7f}, 0.3f);
    Run(0.25f, 0.0625f);
    EXPECT_NE(v, (Vector3{0.1f, -7.3f, 1e-3f}));
    Run(0.125f, 0.0625f);
    EXPECT_EQ(v, (Vector3{0.1f, -7.3f, 1e-3f}));
    EXPECT_EQ(c, (Color{0.3f, 0.6f, 0.9f, 0.7f}));
}

TEST_F(TweenTest, FadeChangesOnlyAlphaAndLeavesColourToOthers) {
    Color c{1, 0, 0, 1};
    // The setter takes a whole colour, so the fade has to read the current one at each step and
    // replace only its alpha; a colour kept from the start would undo the change to green.
    Tweens::Fade([&] { return c; }, [&](Color x) { c = x; }, 0.0f, 1.0f).SetEase(Ease::Linear);
    Run(0.5f);
    c.g = 0.5f;  // a colour change while the fade runs survives it
    Run(0.25f);
    EXPECT_EQ(c, (Color{1, 0.5f, 0, 0.25f}));
}

struct LoopCase {
    LoopType type;
    float at1_25, at2_5;  // value 1.25 s and 2.5 s into a 1 s linear 0 -> 1 tween with 3 loops
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from TweenFixture.
class TweenLoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(TweenLoopTest, LeftoverTimeCarriesIntoTheNextLoop) {
    int steps = 0;
    Tween t = Linear().SetLoops(3, GetParam().type).OnStepComplete([&] { ++steps; });
    // The second frame runs from 0.625 s to 1.25 s and crosses the boundary at 1 s, so 0.25 s has
    // to count towards the second loop.
    Run(1.25f, 0.625f);  // the first boundary falls inside a frame
    EXPECT_FLOAT_EQ(value, GetParam().at1_25);
    EXPECT_EQ(steps, 1);
    Run(1.25f, 0.625f);
    EXPECT_FLOAT_EQ(value, GetParam().at2_5);
    // Elapsed and Duration span all loops by default; with false, Elapsed counts within the
    // current loop, here 2.5 - 2 = 0.5.
    EXPECT_FLOAT_EQ(t.Elapsed(), 2.5f);
    EXPECT_FLOAT_EQ(t.Elapsed(false), 0.5f);
    EXPECT_FLOAT_EQ(t.Duration(), 3.0f);
}

// At 1.25 s Restart is at 0.25 again, Yoyo is on its way back at 1 - 0.25, and Incremental adds to
// the finished loop, 1 + 0.25. At 2.5 s Yoyo runs forward again, so it agrees with Restart.
INSTANTIATE_TEST_SUITE_P(Types, TweenLoopTest,
                         ::testing::Values(LoopCase{LoopType::Restart, 0.25f, 0.5f},
                                           LoopCase{LoopType::Yoyo, 0.75f, 0.5f},
                                           LoopCase{LoopType::Incremental, 1.25f, 2.5f}));

TEST_F(TweenTest, YoyoLoopsEndOnTheStartAfterAnEvenCount) {
    Tween t = Linear().SetLoops(2, LoopType::Yoyo).OnComplete([&] { events.push_back("done"); });
    Run(1.5f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    Run(0.5f);
    EXPECT_EQ(value, 0.0f);
    EXPECT_EQ(events, std::vector<std::string>{"done"});
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
    int steps = 0;
    Tween t = Linear(0.5f).SetLoops(-1).OnStepComplete([&] { ++steps; });
    t.OnComplete([&] { events.push_back("complete"); });
    // 100.25 s is 200.5 loops of 0.5 s: 200 finished steps and a value halfway through the next
    // loop.
    Run(100.25f);
    EXPECT_TRUE(t.IsPlaying());
    EXPECT_EQ(steps, 200);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_TRUE(std::isinf(t.Duration()));
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, HugeDeltaOnTinyLoopsStillEndsRight) {
    // All loops together last about 100 s, so the single 1000 s update has to finish every one of
    // them and still report completion once.
    Tween t = Linear(1e-4f).SetLoops(1000001).OnComplete([&] { events.push_back("done"); });
    TweenManager::Update(1000.0f, 1000.0f);
    EXPECT_EQ(value, 1.0f);
    EXPECT_EQ(events.size(), 1u);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CompletionRunsCompleteThenKillCallbacksAndAutoKills) {
    Tween t = Linear(0.5f).OnComplete([&] { events.push_back("complete"); }).OnKill([&] {
        events.push_back("kill");
    });
    // Done listeners are kept apart from the OnKill callback and run after it.
    t.AddDoneListener([&] { events.push_back("listener"); });
    Run(0.5f);
    EXPECT_EQ(events, (std::vector<std::string>{"complete", "kill", "listener"}));
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, WithoutAutoKillACompleteTweenStaysUntilKilled) {
    Tween t = Linear(0.5f).SetAutoKill(false).OnKill([&] { events.push_back("kill"); });
    Run(1.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(events.empty());
    // Restart writes the start value at once, without waiting for an update, and sets the
    // completed tween playing again.
    t.Restart();
    EXPECT_EQ(value, 0.0f);
    EXPECT_TRUE(t.IsPlaying());
    t.Kill();
    EXPECT_EQ(events, std::vector<std::string>{"kill"});
}

TEST_F(TweenTest, KillWithoutCompleteLeavesTheValueWhereItIs) {
    Tween t = Linear().OnComplete([&] { events.push_back("complete"); });
    Run(0.25f);
    t.Kill();
    // The further updates show that the killed tween no longer writes.
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndFirst) {
    Tween t = Linear()
                  .SetLoops(3, LoopType::Yoyo)
                  .OnComplete([&] { events.push_back("complete " + std::to_string(value)); })
                  .OnKill([&] { events.push_back("kill"); });
    Run(0.25f);
    t.Kill(true);
    EXPECT_EQ(value, 1.0f);  // the end of the third (forward) loop
    EXPECT_EQ(events, (std::vector<std::string>{"complete 1.000000", "kill"}));
}

TEST_F(TweenTest, KillWithCompleteBeforeTheFirstStepStillReachesTheEnd) {
    Tween t = Linear().SetDelay(5);
    // The tween is still in its delay and has made no step, yet completing it must write the end
    // value.
    t.Kill(true);
    EXPECT_EQ(value, 1.0f);
}

TEST_F(TweenTest, RestartRunsTheDelayAgainFromTheStartValues) {
    Tween t = Linear().SetDelay(0.5f);
    // The delay takes the first 0.5 s, which leaves half of the 1 s tween.
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    t.Restart();
    EXPECT_EQ(value, 0.0f);
    Run(0.5f);
    EXPECT_EQ(value, 0.0f);  // waiting out the delay again
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    // False skips the delay, so 0.25 s of running gives 0.25 straight away.
    t.Restart(false);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.25f);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
    int updates = 0;
    Tween t = Linear().OnUpdate([&] { ++updates; });
    Run(0.25f);
    t.Pause();
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Time spent paused is not made up later: after Play the value goes on from 0.25.
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 0.25f);
    EXPECT_EQ(updates, 2);  // one per step, none while paused
    t.Play();
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(updates, 4);
}

TEST_F(TweenTest, GotoPlacesTheTweenWithoutCallbacks) {
    Tween t = Linear().SetLoops(2, LoopType::Yoyo).OnStepComplete([&] { events.push_back("s"); });
    // The position counts across loops: 1.25 s is 0.25 s into the way back, hence 0.75. The jump
    // passes a loop boundary without running OnStepComplete.
    t.Goto(1.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(t.IsPlaying());  // held there
    Run(0.5f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    // True keeps the tween playing from the new position, so 0.25 s later it reaches 0.75 on the
    // way forward.
    t.Goto(0.5f, true);
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.75f);
    t.Goto(2.0f);
    EXPECT_FALSE(t.IsActive());  // reaching the end completes (and auto-kills)
}

TEST_F(TweenTest, RelativeEndIsAddedToTheStart) {
    value = 2;
    // The end becomes the start plus the given 1, so 2 goes to 3.
    Linear().SetRelative();
    Run(1.0f);
    EXPECT_FLOAT_EQ(value, 3.0f);
}

TEST_F(TweenTest, PerTweenTimeScaleMultipliesItsTime) {
    float slow = 0;
    Tween fast = Linear(1.0f).SetTimeScale(2);
    Tweens::To([&] { return slow; }, [&](float v) { slow = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetTimeScale(0.5f);
    // The same 0.25 s counts as 0.5 s for the fast tween and 0.125 s for the slow one; after 0.5 s
    // the fast one is done.
    Run(0.25f);
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(slow, 0.125f);
    Run(0.25f);
    EXPECT_FALSE(fast.IsActive());
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheGlobalTimeScale) {
    float scaled = 0;
    Linear().SetIgnoreTimeScale(true);
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f);
    // The first argument is the scaled delta, the second the unscaled one, so only the tween that
    // ignores the time scale advances.
    for (int i = 0; i < 4; ++i) TweenManager::Update(0, 0.125f);  // time scale 0
    EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_EQ(scaled, 0.0f);
}

TEST_F(TweenTest, KilledHandleIsSafeEvenAfterItsSlotIsReused) {
    Tween old = Linear(0.125f);
    Run(0.125f);  // completes, auto-kills and frees the slot
    ASSERT_FALSE(old.IsActive());
    float other = 0;
    Tween fresh = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1.0f);
    // Each call through the old handle must do nothing. If one reached the new tween, it would be
    // paused, killed or moved, or frozen by the time scale of 0 below.
    old.Pause();
    old.Kill(true);
    old.Restart();
    old.Goto(0.5f);
    old.OnKill([&] { events.push_back("stale"); }).SetTimeScale(0);
    // 0 is what AddDoneListener returns when nothing was added.
    EXPECT_EQ(old.AddDoneListener([] {}), 0);
    EXPECT_FALSE(old.IsPlaying());
    EXPECT_FALSE(old.IsComplete());
    EXPECT_EQ(old.Elapsed(), 0.0f);
    EXPECT_EQ(old.Duration(), 0.0f);
    EXPECT_TRUE(fresh.IsPlaying());
    Run(1.0f);
    EXPECT_EQ(other, 1.0f);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(Tween().IsActive());
}

TEST_F(TweenTest, OnKillIsReplacedButDoneListenersAreKept) {
    Tween t = Linear().OnKill([&] { events.push_back("first"); });
    t.OnKill([&] { events.push_back("second"); });
    int a = t.AddDoneListener([&] { events.push_back("a"); });
    t.AddDoneListener([&] { events.push_back("b"); });
    t.RemoveDoneListener(a);
    t.Kill();
    // The second Kill finds the tween gone, so each callback is recorded only once.
    t.Kill();
    EXPECT_EQ(events, (std::vector<std::string>{"second", "b"}));
}

TEST_F(TweenTest, CallbacksMayRestartTheirOwnTween) {
    int completions = 0;
    Tween t = Linear(0.5f);
    t.OnComplete([&] {
        // A restart from inside OnComplete has to prevent the auto-kill that would follow. The
        // third completion does not restart, so the tween ends after 1.5 s.
        if (++completions < 3) t.Restart();
    });
    Run(3.0f);
    EXPECT_EQ(completions, 3);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksMayChainNewTweensAndKillEverything) {
    float second = 0;
    // The inner OnComplete calls KillAll while an update is in progress, so the manager must cope
    // with tweens being added and removed during its own pass.
    Linear(0.5f).OnComplete([&] {
        Tweens::To([&] { return second; }, [&](float v) { second = v; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .OnComplete([] { TweenManager::KillAll(); });
    });
    float bystander = 0;
    Tween other = Tweens::To([&] { return bystander; }, [&](float v) { bystander = v; }, 1.0f, 9);
    Run(0.5f);
    EXPECT_EQ(second, 0.0f);  // a tween made during the update starts with the next frame
    Run(0.25f);
    EXPECT_FLOAT_EQ(second, 0.5f);
    Run(0.25f);
    EXPECT_FALSE(other.IsActive());
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
    int a = 0, b = 0;
    // Only the addresses of a and b matter as targets; their values are not read.
    Tween t1 = Linear().SetTarget(&a);
    Tween t2 = Linear().SetTarget(&a).OnComplete([&] { events.push_back("t2 complete"); });
    Tween t3 = Linear().SetTarget(&b);
    EXPECT_EQ(TweenManager::Kill(&a, true), 2);
    EXPECT_EQ(events, std::vector<std::string>{"t2 complete"});
    EXPECT_FALSE(t1.IsActive());
    EXPECT_FALSE(t2.IsActive());
    EXPECT_TRUE(t3.IsActive());
    EXPECT_EQ(TweenManager::Kill(&a), 0);
    // A null target matches no tween.
    EXPECT_EQ(TweenManager::Kill(nullptr), 0);
}

TEST_F(TweenTest, ResetForgetsTweensWithoutCallbacks) {
    Tween t = Linear().OnKill([&] { events.push_back("kill"); });
    TweenManager::SetDefaultEase(Ease::Linear);
    // The reset also restores the default ease changed just above.
    TweenManager::Reset();
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TweenManager::DefaultEase(), Ease::OutQuad);
}

TEST_F(TweenTest, DelayedCallInUnscaledTimeFiresAtTimeScaleZero) {
    Tweens::DelayedCall(0.5f, [&] { events.push_back("unscaled"); });
    // The last argument chooses scaled time; without it a delayed call runs in unscaled time, as
    // the first one does.
    Tweens::DelayedCall(
        0.5f, [&] { events.push_back("scaled"); }, false);
    // Three updates reach 0.375 s, short of the 0.5 s delay; the fourth reaches it exactly.
    for (int i = 0; i < 3; ++i) TweenManager::Update(0, 0.125f);
    EXPECT_TRUE(events.empty());
    TweenManager::Update(0, 0.125f);
    EXPECT_EQ(events, std::vector<std::string>{"unscaled"});
    // More frames show that the unscaled call fires once and that the scaled one gets no time at
    // all.
    for (int i = 0; i < 10; ++i) TweenManager::Update(0, 0.125f);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(TweenTest, DelayedCallCanBeKilledBeforeItFires) {
    // A delayed call returns an ordinary Tween handle, so Kill cancels it like any other tween.
    Tween call = Tweens::DelayedCall(0.5f, [&] { events.push_back("fired"); });
    Run(0.25f);
    call.Kill();
    Run(1.0f);
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace engine
