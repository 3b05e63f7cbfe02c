/*
 * Checks how sequences place tweens, pauses and callbacks on one timeline and play them as a unit.
 * Building calls set each entry's start time, then the tween manager steps the sequence, which in
 * turn drives its children; a child no longer answers to its own handle. Most durations are sums
 * of powers of two, so times add up exactly in floating point and a run can stop right on a
 * boundary. Callbacks append to a shared event list, which shows both their number and their
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

class SequenceTest : public testing::TweenFixture {
protected:
    // The getter and setter hold a reference to the target, so the variable must live as long as
    // the tween is stepped. Linear easing makes expected values plain fractions of the way.
    Tween To(float& target, float end, float duration) {
        return Tweens::To([&target] { return target; }, [&target](float v) { target = v; }, end,
                          duration)
            .SetEase(Ease::Linear);
    }
    // The text is copied into the callback, which may run long after this call has returned.
    std::function<void()> Note(std::string what) {
        return [this, what] { events.push_back(what); };
    }
    std::vector<std::string> events;
};

TEST_F(SequenceTest, ChildrenStartFromWhereThePreviousOneLeftOff) {
    float scale = 2;  // the scene's own scale, not the pulse's rest value
    Sequence pulse = Tweens::Sequence()
                         .Append(To(scale, 1.5f, 0.25f))
                         .Append(To(scale, 0.5f, 0.125f))
                         .Append(To(scale, 1.0f, 0.0625f))
                         .AppendInterval(0.3125f);
    pulse.SetLoops(-1, LoopType::Restart);
    // Passing false leaves out the loops, which here have no end: 0.25 + 0.125 + 0.0625 + 0.3125 =
    // 0.75.
    EXPECT_FLOAT_EQ(pulse.Duration(false), 0.75f);
    Run(0.125f);
    EXPECT_FLOAT_EQ(scale, 1.75f);
    // Time 0.3125 is halfway through the second child, from 1.5 to 0.5. The first child must reach
    // its end value before the second reads its start, or the result would not be 1.
    Run(0.1875f, 0.1875f);  // one frame across the first child's end, into the second
    EXPECT_FLOAT_EQ(scale, 1.0f);
    Run(0.375f, 0.0625f);  // into the closing interval
    EXPECT_EQ(scale, 1.0f);
    // Time 0.875 is 0.125 into the second loop, halfway from 2 back to 1.5.
    Run(0.1875f, 0.0625f);  // each loop restarts from the scale the first one started from
    EXPECT_FLOAT_EQ(scale, 1.75f);
}

TEST_F(SequenceTest, TimeScaleSpeedsTheWholeLoop) {
    float v = 0;
    int loops = 0;
    Tweens::Sequence()
        .Append(To(v, 1, 0.5f))
        .AppendInterval(0.5f)
        .SetLoops(-1)
        .SetTimeScale(2)
        .OnStepComplete([&] { ++loops; });
    // One loop lasts 1 second, or half a second at double speed, so 2 seconds hold four.
    Run(2.0f);
    EXPECT_EQ(loops, 4);
}

TEST_F(SequenceTest, JoinInsertPrependAndCallbacksLandAtTheirTimes) {
    float a = 0, b = 0;
    // The final PrependInterval moves everything already placed by 0.5: the first tween runs from
    // 0.5 to 1.5, the joined one from 0.5 to 1, "quarter" falls at 0.75 and "end" at 2.
    Sequence s = Tweens::Sequence()
                     .Append(To(a, 1, 1.0f))
                     .Join(To(b, 1, 0.5f))
                     .AppendInterval(0.5f)
                     .AppendCallback(Note("end"))
                     .InsertCallback(0.25f, Note("quarter"))
                     .PrependInterval(0.5f);
    s.OnComplete(Note("complete"));
    EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
    Run(0.5f);
    EXPECT_EQ(a, 0.0f);
    EXPECT_TRUE(events.empty());
    Run(0.25f);
    EXPECT_FLOAT_EQ(a, 0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    EXPECT_EQ(events, std::vector<std::string>{"quarter"});
    Run(1.125f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(events.size(), 1u);
    Run(0.125f);
    EXPECT_EQ(events, (std::vector<std::string>{"quarter", "end", "complete"}));
}

TEST_F(SequenceTest, InsertPlacesATweenAtAnAbsoluteTime) {
    float a = 0, b = 0;
    // Insert does not wait for the first tween: at 0.75 the second has run for 0.25 and the two
    // overlap.
    Tweens::Sequence().Append(To(a, 1, 1.0f)).Insert(0.5f, To(b, 1, 1.0f));
    Run(0.75f);
    EXPECT_FLOAT_EQ(a, 0.75f);
    EXPECT_FLOAT_EQ(b, 0.25f);
}

TEST_F(SequenceTest, RestartLoopsRunEveryCallbackOncePerLoop) {
    Tweens::Sequence()
        .AppendCallback(Note("start"))
        .AppendInterval(0.5f)
        .AppendCallback(Note("end"))
        .SetLoops(3);
    Run(1.5f, 0.25f);
    // The end of one loop and the start of the next share a moment, and "end" has to come first.
    // The last loop is not followed by another "start".
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end", "start", "end", "start", "end"}));
}

TEST_F(SequenceTest, YoyoPlaysBackAndPassesMiddleCallbacksBothWays) {
    float v = 0;
    Tweens::Sequence()
        .Append(To(v, 1, 1.0f))
        .InsertCallback(0.5f, Note("middle"))
        .AppendCallback(Note("turn"))
        .SetLoops(2, LoopType::Yoyo);
    // The second loop runs backwards, so 0.25 after the turn the value is down to 0.75. "turn"
    // sits exactly on the turning point and runs once, not once for each direction.
    Run(1.25f);
    EXPECT_FLOAT_EQ(v, 0.75f);
    Run(0.75f);
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"middle", "turn", "middle"}));
}

TEST_F(SequenceTest, OnlyCallbacksCompletesOnTheFirstStep) {
    Tween s = Tweens::Sequence().AppendCallback(Note("now")).OnComplete(Note("complete"));
    // A sequence with no length needs no elapsed time: one update of zero runs its callback and
    // then completes it.
    TweenManager::Update(0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"now", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, NestedSequencesPlayInsideTheirParent) {
    float a = 0, b = 0;
    Sequence inner = Tweens::Sequence().Append(To(b, 1, 0.5f)).AppendCallback(Note("inner"));
    Tweens::Sequence().Append(To(a, 1, 0.5f)).Append(inner).SetLoops(2);
    Run(0.75f);
    EXPECT_EQ(a, 1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    // Time 1.25 is 0.25 into the second loop. The inner sequence is not due again until 1.5, yet
    // its value must already be back at 0.
    Run(0.5f);  // into the second loop: both children rewound, `a` playing again
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_EQ(b, 0.0f);
    EXPECT_EQ(events, std::vector<std::string>{"inner"});
    Run(0.75f);
    EXPECT_EQ(events, (std::vector<std::string>{"inner", "inner"}));
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(SequenceTest, ChildrenAreDrivenOnlyByTheirSequence) {
    float v = 0;
    Tween child = To(v, 1, 1.0f);
    Sequence s = Tweens::Sequence().Append(child);
    // None of these three calls has an effect on a tween that belongs to a sequence, so the value
    // still reaches 0.5 with its parent.
    child.Kill();
    child.Pause();
    child.Complete();
    Run(0.5f);
    EXPECT_TRUE(child.IsActive());
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(TweenManager::Kill(&v), 0);  // only the sequence itself can be targeted
    s.Pause();
    Run(0.5f);
    EXPECT_FLOAT_EQ(v, 0.5f);
}

TEST_F(SequenceTest, KillingTheSequenceEndsItsChildren) {
    float v = 0;
    Tween child = To(v, 1, 1.0f).OnKill(Note("child killed"));
    Sequence s = Tweens::Sequence().Append(child);
    s.OnKill(Note("sequence killed"));
    Run(0.25f);
    s.Kill();
    EXPECT_FALSE(child.IsActive());
    // Children are killed before the sequence reports its own end. Killing neither finishes nor
    // rewinds the value, which stays at 0.25.
    EXPECT_EQ(events, (std::vector<std::string>{"child killed", "sequence killed"}));
    Run(0.25f);
    EXPECT_FLOAT_EQ(v, 0.25f);
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(SequenceTest, RestartRewindsAndCompleteRunsTheRemainingCallbacks) {
    float a = 0, b = 0;
    Sequence s = Tweens::Sequence()
                     .Append(To(a, 1, 0.5f))
                     .Append(To(b, 1, 0.5f))
                     .AppendCallback(Note("end"));
    // Without auto-kill the sequence stays active once complete, so IsComplete can still be asked
    // at the end.
    s.SetAutoKill(false).SetDelay(0.25f);
    // The delay uses up 0.25, leaving 0.75 of playing time: the first tween is done, the second is
    // halfway and "end" has not run yet. The single "end" seen later therefore comes from
    // Complete.
    Run(1.0f);
    EXPECT_FLOAT_EQ(b, 0.5f);
    s.Restart();
    EXPECT_EQ(a, 0.0f);
    EXPECT_EQ(b, 0.0f);
    Run(0.25f);  // the delay again
    EXPECT_EQ(a, 0.0f);
    s.Complete();
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(events, std::vector<std::string>{"end"});
    EXPECT_TRUE(s.IsComplete());
}

TEST_F(SequenceTest, AStartedSequenceRefusesNewEntries) {
    float a = 0, b = 0;
    Sequence s = Tweens::Sequence().Append(To(a, 1, 1.0f));
    Run(0.25f);
    // Echo is off only while the expected message is logged, which keeps it out of the test
    // output.
    Log::SetEcho(false);
    Log::StartCapture();
    Tween late = To(b, 1, 0.5f);
    s.Append(late);
    EXPECT_TRUE(Log::Contains("cannot add to a sequence that has started"));
    Log::StopCapture();
    Log::SetEcho(true);
    EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
    Run(0.25f);
    EXPECT_FLOAT_EQ(b, 0.5f);  // it simply plays on its own
}

TEST_F(SequenceTest, ResetFromInsideACallbackIsSafe) {
    float v = 0;
    Sequence s =
        Tweens::Sequence().Append(To(v, 1, 0.5f)).AppendCallback([] { TweenManager::Reset(); });
    s.AppendCallback(Note("after reset"));
    Tween other = To(v, 5, 9);
    // The reset happens while the manager is in the middle of an update. The callback placed after
    // it at the same time must not run, and the unrelated nine-second tween must end too.
    Run(1.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(other.IsActive());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

TEST_F(SequenceTest, ASequenceCannotHoldItself) {
    Sequence outer = Tweens::Sequence();
    Sequence inner = Tweens::Sequence();
    outer.Append(inner);
    Log::SetEcho(false);
    Log::StartCapture();
    // The outer sequence already holds the inner one, so accepting this would close a circle of
    // parents. The next line tries the shortest such circle, a sequence inside itself.
    inner.Append(outer);
    outer.Append(outer);
    EXPECT_TRUE(Log::Contains("only a fresh tween"));
    Log::StopCapture();
    Log::SetEcho(true);
    Run(0.125f);
    // The refused calls leave the empty sequences able to finish normally.
    EXPECT_EQ(TweenManager::ActiveCount(), 0u);
}

}  // namespace
}  // namespace engine
