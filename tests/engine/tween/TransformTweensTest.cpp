/*
 * Checks tweens that write a Transform: moves, scales, rotations and shakes, in world and local
 * space. A test creates a tween on the fixture's child object, advances TweenManager by explicit
 * steps and reads the transform back. Two tests step the host's frame loop instead, since they
 * cover object destruction and the global time scale. Shakes draw on Random, so those tests seed
 * it first to get the same path on each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

class TransformTweensTest : public ::testing::Test {
protected:
    // The default step is a binary fraction, so the sum has no rounding error: Run(0.5f) makes
    // exactly four updates. A length that is no multiple of step is overrun by part of a step.
    static void Run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds; t += step) TweenManager::Update(step, step);
    }
    static void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-5f) {
        EXPECT_NEAR(a.x, b.x, eps);
        EXPECT_NEAR(a.y, b.y, eps);
        EXPECT_NEAR(a.z, b.z, eps);
    }

    HeadlessHost host;  // a fresh engine with an active scene
    // Members are built in declaration order, so the scene exists before the objects, the parent
    // before its child, and object before t is bound to its transform.
    SceneObject& parent = SceneObject::Create("Parent");
    SceneObject& object = SceneObject::Create("Object", &parent);
    Transform& t = object.transform;
    std::vector<std::string> events;
};

TEST_F(TransformTweensTest, MovesInWorldAndLocalSpace) {
    // The offset makes the two spaces differ: the child starts at world x 10 and local x 0, so
    // halfway to 12 is 11 and the end is local 2.
    parent.transform.SetLocalPosition({10, 0, 0});
    TweenMove(t, {12, 1, 0}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectNear(t.Position(), {11, 0.5f, 0});
    Run(0.5f);
    ExpectNear(t.LocalPosition(), {2, 1, 0});
    TweenLocalMove(t, {0, 0, 0}, 1);
    Run(1);
    ExpectNear(t.Position(), {10, 0, 0});
}

TEST_F(TransformTweensTest, OneAxisMovesLeaveTheOtherAxesFree) {
    t.SetPosition({1, 2, 3});
    // A relative end is added to the start, so x ends at 1 - 0.25 = 0.75, while z, which no tween
    // targets, keeps 3.
    TweenMoveX(t, -0.25f, 0.5f).SetRelative();
    TweenMoveY(t, 5, 0.5f).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectNear(t.Position(), {0.75f, 5, 3});
    TweenLocalMoveX(t, 0.25f, 0.5f).SetRelative();
    TweenLocalMoveY(t, 0, 0.5f);
    Run(0.5f);
    ExpectNear(t.Position(), {1, 0, 3});
}

TEST_F(TransformTweensTest, BlendableMovesAddUp) {
    t.SetPosition({1, 1, 0});
    TweenMoveBy(t, {1, 0, 0}, 1).SetEase(Ease::Linear);
    // At 0.5 s this tween has added its full 2 to y and the other only half of its 1 to x; neither
    // may overwrite the other's share.
    TweenMoveBy(t, {0, 2, 0}, 0.5f).SetEase(Ease::InQuad);
    Run(0.5f);
    ExpectNear(t.Position(), {1.5f, 3, 0});
    Run(0.5f);
    ExpectNear(t.Position(), {2, 3, 0});
}

TEST_F(TransformTweensTest, ScalesEveryAxis) {
    TweenScale(t, Vector3{2, 3, 1}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    ExpectNear(t.LocalScale(), {1.5f, 2, 1});
    // The first scale tween still has 0.5 s left, the same as this one's duration, so the check
    // holds only if the later tween's value is what remains.
    TweenScale(t, 0.5f, 0.5f);
    Run(1);
    ExpectNear(t.LocalScale(), {0.5f, 0.5f, 0.5f});
}

TEST_F(TransformTweensTest, FullTurnModeTurnsThroughTheWholeAngleEveryLoop) {
    // 360 counts as a full turn here rather than as angle 0, so half a loop is 180 and 1.25 s is a
    // quarter of the second turn.
    TweenRotate(t, {0, 0, 360}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear).SetLoops(-1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(t.RotationZ(), 180);
    Run(0.75f);
    EXPECT_FLOAT_EQ(t.RotationZ(), 90);  // the second turn starts again from 0
}

TEST_F(TransformTweensTest, FastModeTakesTheShortWayRound) {
    TweenLocalRotate(t, {0, 0, 360}, 1);
    Run(0.5f);
    EXPECT_FLOAT_EQ(t.LocalRotationZ(), 0);  // 360 is where it already is
    // The first tween has half its time left and would go on writing over the angle set below.
    TweenManager::Kill(&t);
    t.SetLocalRotationZ(350);
    TweenLocalRotate(t, {0, 0, 10}, 1).SetEase(Ease::Linear);
    Run(0.5f);
    // The short way from 350 to 10 is +20, so halfway reads 360, not wrapped. The fmod below
    // accepts both 10 and 370 at the end.
    EXPECT_FLOAT_EQ(t.LocalRotationZ(), 360);
    Run(0.5f);
    EXPECT_FLOAT_EQ(std::fmod(t.LocalRotationZ(), 360.0f), 10);
}

TEST_F(TransformTweensTest, ShakeStaysWithinItsStrengthAndReturnsToRest) {
    Random::InitState(7);
    const Vector3 rest{-2.28f, 1.63f, 0};
    t.SetLocalPosition(rest);
    Tween shake = TweenShakePosition(t, 0.6f, 0.025f, 10, 90, false, true);
    float largest = 0;
    int turns = 0;
    Vector3 last = rest, lastStep{};
    while (shake.IsActive()) {
        TweenManager::Update(1 / 120.0f, 1 / 120.0f);
        Vector3 offset = t.LocalPosition() - rest;
        // The tiny factor leaves room for float rounding only.
        EXPECT_LE(offset.Magnitude(), 0.025f * 1.0001f);
        EXPECT_EQ(offset.z, 0);
        largest = std::max(largest, offset.Magnitude());
        Vector3 step = t.LocalPosition() - last;
        // A negative dot product means the path turned by more than 90 degrees. The first lastStep
        // is zero, so it counts no turn.
        if (step.x * lastStep.x + step.y * lastStep.y < 0) ++turns;
        lastStep = step;
        last = t.LocalPosition();
    }
    EXPECT_EQ(t.LocalPosition(), rest);
    EXPECT_GT(largest, 0.01f);
    EXPECT_GE(turns, 4);  // about vibrato x duration changes of direction
}

TEST_F(TransformTweensTest, ShakeStrengthPerAxisAndLoopsStayBounded) {
    Random::InitState(11);
    TweenShakePosition(t, 10, Vector3{0.5f, 0, 0}, 5, 90, false, false)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
    // 2000 frames are about 33 s, so the 10 s shake restarts three times and an offset carried
    // from loop to loop would show.
    for (int i = 0; i < 2000; ++i) {
        TweenManager::Update(1 / 60.0f, 1 / 60.0f);
        ASSERT_LE(std::fabs(t.LocalPosition().x), 0.5f * 1.0001f);
        ASSERT_EQ(t.LocalPosition().y, 0);
    }
}

TEST_F(TransformTweensTest, SnappedShakeWritesWholeNumbers) {
    Random::InitState(3);
    t.SetLocalPosition({4, 4, 0});
    TweenShakePosition(t, 1, 3.0f, 10, 90, true);
    // 30 frames cover half of the 1 s shake, so the samples are taken while it still moves.
    for (int i = 0; i < 30; ++i) {
        TweenManager::Update(1 / 60.0f, 1 / 60.0f);
        Vector3 p = t.LocalPosition();
        EXPECT_EQ(p.x, std::round(p.x));
        EXPECT_EQ(p.y, std::round(p.y));
    }
}

TEST_F(TransformTweensTest, DestroyingTheObjectKillsItsTweensWithoutCompleting) {
    Tween move =
        TweenMove(t, {5, 5, 0}, 1).OnComplete([&] { events.push_back("complete"); }).OnKill([&] {
            events.push_back("kill");
        });
    host.StepFrame();
    SceneObject::Destroy(&object);
    host.StepFrame();  // destroyed at the end of this frame
    // The state is checked only after this extra frame, so the kill may come with the destruction
    // or one frame later.
    host.StepFrame();
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(events, std::vector<std::string>{"kill"});
}

TEST_F(TransformTweensTest, KillByTransformStopsItsTweens) {
    TweenMove(t, {5, 5, 0}, 1);
    TweenScale(t, 2.0f, 1);
    Tween other = TweenScale(parent.transform, 2.0f, 1);
    // The transform's address is the target key: the move and the scale match it, the parent's
    // tween does not.
    EXPECT_EQ(TweenManager::Kill(&t), 2);
    EXPECT_TRUE(other.IsActive());
}

TEST_F(TransformTweensTest, TheHostsFrameLoopDrivesTweensInScaledTime) {
    TweenMoveX(t, 1, 1).SetEase(Ease::Linear);
    Tween unscaled = TweenMoveY(t, 1, 1).SetEase(Ease::Linear).SetIgnoreTimeScale(true);
    host.SetStep(0.125);
    host.AdvanceSeconds(0.5);
    // From here only the unscaled tween gets time: x stays at 0.5 while y runs its second half to
    // 1.
    Time::SetTimeScale(0);
    host.AdvanceSeconds(0.5);
    ExpectNear(t.Position(), {0.5f, 1, 0});
    EXPECT_FALSE(unscaled.IsActive());
}

}  // namespace
}  // namespace engine
