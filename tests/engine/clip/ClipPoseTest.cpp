/*
 * Checks the arithmetic that turns a clip's keys into poses, with no player or clock involved:
 * Sample reads one track at a frame, Compose places a child in its parent's space, and Pose runs
 * over a whole clip in the order EvaluationOrder gives. Validate is checked here too, by spoiling
 * a sound clip in one way at a time.
 */
#include "engine/clip/ClipPose.h"

#include <gtest/gtest.h>

#include "ClipTestData.h"

using namespace engine;
using cliptest::Key;

namespace {

ClipKey Hold(int frame, float rotation) {
    ClipKey k = Key(frame, rotation);
    k.interpolation = ClipInterpolation::Hold;
    return k;
}

// An ease shapes the stretch that follows its key. InQuad squares the elapsed share, so halfway
// gives 0.25: 25 on the way from 0 to 100, and 75 on the way from 100 down to 0. Rotations are
// blended as plain numbers, so a quarter of 0 to 360 is 90; the shortest way round would stay at
// 0.
TEST(ClipPoseTest, SamplesKeysAtExactFrames) {
    struct Case {
        const char* what;
        ClipTrack track;
        int frame;
        float rotation;
    } cases[] = {
        {"before the first key", {0, {Key(4, 10), Key(8, 50)}}, 0, 10},
        {"on a key", {0, {Key(4, 10), Key(8, 50)}}, 8, 50},
        {"linear, halfway", {0, {Key(0, 0), Key(10, 100)}}, 5, 50},
        {"linear, a tenth", {0, {Key(0, 0), Key(10, 100)}}, 1, 10},
        {"after the last key", {0, {Key(0, 0), Key(10, 100)}}, 30, 100},
        {"eased in: slow start", {0, {Key(0, 0, Ease::InQuad), Key(10, 100)}}, 5, 25},
        {"eased in-out sine, halfway", {0, {Key(0, 0, Ease::InOutSine), Key(10, 100)}}, 5, 50},
        {"the ease of the key left behind",
         {0, {Key(0, 0), Key(10, 100, Ease::InQuad), Key(20, 0)}},
         15,
         75},
        {"held until the next key", {0, {Hold(0, 5), Key(10, 100)}}, 9, 5},
        {"held, then the next key", {0, {Hold(0, 5), Key(10, 100)}}, 10, 100},
        {"a full turn is not the short way", {0, {Key(0, 0), Key(4, 360)}}, 1, 90},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(ClipPose::Sample(c.track, c.frame).rotation, c.rotation) << c.what;
}

TEST(ClipPoseTest, ChildrenFollowTheirParentsTurnScaleAndMirror) {
    ClipTransform parent;
    parent.position = {1, 2};
    parent.rotation = 90;
    parent.scale = {2, 2};
    parent.alpha = 0.5f;
    ClipTransform child;
    child.position = {1, 0};
    child.rotation = 10;
    child.alpha = 0.5f;
    // The offset is scaled, turned, then moved: (1, 0) becomes (2, 0), then (0, 2), then (1, 4).
    ClipTransform c = ClipPose::Compose(parent, child);
    EXPECT_NEAR(c.position.x, 1, 1e-5);
    EXPECT_NEAR(c.position.y, 4, 1e-5);
    EXPECT_FLOAT_EQ(c.rotation, 100);
    EXPECT_FLOAT_EQ(c.scale.x, 2);
    EXPECT_FLOAT_EQ(c.alpha, 0.25f);
    parent.rotation = 0;
    // A scale with one negative axis flips the sense of turning, so the child's 10 degrees count
    // as -10.
    parent.scale = {-1, 1};
    c = ClipPose::Compose(parent, child);
    EXPECT_NEAR(c.position.x, 0, 1e-5) << "the child's offset is mirrored";
    EXPECT_FLOAT_EQ(c.rotation, -10) << "and so is its turn";
    EXPECT_FLOAT_EQ(c.scale.x, -1);
}

TEST(ClipPoseTest, PartsDrawnBeforeTheirParentAreStillPosedAfterIt) {
    auto clip = cliptest::Figure();
    std::vector<ClipTransform> pose;
    // The arm is part 0 and its parent is part 1, so going through the parts by index would need
    // the torso's pose before it exists. The results are still indexed by part.
    ClipPose::Pose(*clip, clip->FindSequence("wave"), 9, ClipPose::EvaluationOrder(*clip), pose);
    // torso at (0, 1); the arm hangs at (0.5, 1) from it and is turned to 90 at frame 9.
    EXPECT_NEAR(pose[0].position.x, 0.5f, 1e-5);
    EXPECT_NEAR(pose[0].position.y, 2, 1e-5);
    EXPECT_FLOAT_EQ(pose[0].rotation, 90);
    EXPECT_NEAR(pose[2].position.y, 2, 1e-5);
}

TEST(ClipPoseTest, ValidateNamesWhatIsWrong) {
    struct Case {
        const char* what;
        void (*spoil)(ClipData&);
        const char* error;
    } cases[] = {
        {"sound", [](ClipData&) {}, ""},
        {"no frame rate", [](ClipData& c) { c.frameRate = 0; }, "frame rate"},
        {"parent loop", [](ClipData& c) { c.parts[1].parent = 2; }, "loop"},
        {"parent out of range", [](ClipData& c) { c.parts[0].parent = 7; },
         "parent that does not exist"},
        {"duplicate part", [](ClipData& c) { c.parts[2].name = "arm"; },
         "part \"arm\" is listed twice"},
        {"key past the end", [](ClipData& c) { c.sequences[0].tracks[0].keys[1].frame = 10; },
         "outside 0..9"},
        {"keys out of order", [](ClipData& c) { c.sequences[0].tracks[0].keys[1].frame = 0; },
         "out of frame order"},
        {"no frames", [](ClipData& c) { c.sequences[1].frameCount = 0; }, "\"still\" has 0 frames"},
        {"unknown part", [](ClipData& c) { c.sequences[0].tracks[0].part = 5; },
         "part that does not exist"},
        {"two sequences alike", [](ClipData& c) { c.sequences[2].name = "wave"; },
         "\"wave\" is listed twice"},
    };
    for (const Case& c : cases) {
        // Each case spoils its own fresh figure, so the faults do not add up.
        auto clip = cliptest::Figure();
        c.spoil(*clip);
        std::string error = clip->Validate();
        // A search for an empty text succeeds in any string, so the sound clip needs an exact
        // comparison.
        if (std::string(c.error).empty())
            EXPECT_EQ(error, "") << c.what;
        else
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
