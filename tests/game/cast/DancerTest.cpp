/*
 * Drives a Dancer through hits, misses and long notes and checks three things together: the pose
 * name, the sequence its clip player shows, and the state of the BeatSelf that scales it. The
 * dancer switches that BeatSelf between a normal and a high-speed BeatManager and pauses it on a
 * miss. SetUp joins these parts before the first frame, so each test starts from a running dancer.
 */
#include <gtest/gtest.h>

#include <set>

#include "CastClips.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Random.h"
#include "game/cast/BeatManager.h"
#include "game/cast/BeatSelf.h"
#include "game/cast/Dancer.h"

using namespace engine;

namespace {
class DancerTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so the host exists before the scene
    // objects made below it.
    HeadlessHost host{0.01};
    BeatManager& normal = SceneObject::Create("Normal").AddComponent<BeatManager>();
    BeatManager& high = SceneObject::Create("High").AddComponent<BeatManager>();
    SceneObject& object = SceneObject::Create("Dancer");
    ClipPlayer& clip = casttest::AddCastClip(object);
    BeatSelf& beat = object.AddComponent<BeatSelf>();
    Dancer& dancer = object.AddComponent<Dancer>();

    void SetUp() override {
        beat.beatManager = &normal;
        beat.highSpeedManager = &high;
        beat.originScale = {2, 2, 1};
        dancer.swfController = &clip;
        // Pose number 3 is the sequence "pose3" that the long-note test expects.
        dancer.longTapPose = 3;
        Random::InitState(11);
        host.StepFrame();
    }
};
}  // namespace

TEST_F(DancerTest, SuccessesNeverRepeatAPoseAndUseEveryOne) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        std::string before = dancer.currentPose;
        dancer.ActionSuccess();
        ASSERT_NE(dancer.currentPose, before);
        ASSERT_EQ(clip.CurrentSequence(), dancer.currentPose);
        seen.insert(dancer.currentPose);
    }
    EXPECT_EQ(seen, (std::set<std::string>{"pose1", "pose2", "pose3", "pose4", "pose5"}));
}

TEST_F(DancerTest, FailsAlternateAndStandStillAtTheBaseScale) {
    dancer.ActionFail();
    std::string first = dancer.currentPose;
    EXPECT_TRUE(first == "fail1" || first == "fail2");
    EXPECT_TRUE(beat.isPaused);
    EXPECT_EQ(object.transform.LocalScale(), (Vector3{2, 2, 1}));
    for (int i = 0; i < 6; ++i) {
        std::string before = dancer.currentPose;
        dancer.ActionFail();
        EXPECT_NE(dancer.currentPose, before);
    }
    // Sets the starting pose by hand so that the next miss has one right answer, "fail2".
    dancer.currentPose = "fail1";
    dancer.ActionFail();
    EXPECT_EQ(dancer.currentPose, "fail2");
    // At 0.01 s a frame this is 20 frames of a running beat source, none of which may move the
    // paused dancer's scale.
    host.AdvanceSeconds(0.2);
    EXPECT_EQ(object.transform.LocalScale(), (Vector3{2, 2, 1})) << "the source pulses on";
}

// The long-note pose is played even when it is already shown, on the fast pulse; a hit goes back
// to the normal pulse, a miss too but standing still.
TEST_F(DancerTest, LongNotesPulseFastUntilTheNextHitOrMiss) {
    dancer.ActionFail();
    dancer.ActionLongStart();
    EXPECT_EQ(dancer.currentPose, "pose3");
    EXPECT_EQ(beat.beatManager, &high);
    EXPECT_FALSE(beat.isPaused);
    dancer.ActionLongStart();
    EXPECT_EQ(clip.CurrentSequence(), "pose3");
    dancer.ActionSuccess();
    EXPECT_EQ(beat.beatManager, &normal);
    EXPECT_FALSE(beat.isPaused);
    // The no-repeat rule covers the long-note pose too: a hit straight after it must pick another.
    EXPECT_NE(dancer.currentPose, "pose3");
    dancer.ActionLongStart();
    dancer.ActionFail();
    EXPECT_EQ(beat.beatManager, &normal);
    EXPECT_TRUE(beat.isPaused);
}
