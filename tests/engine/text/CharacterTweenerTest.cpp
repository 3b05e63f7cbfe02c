/*
 * Drives per-character shakes on a five-character label and reads the resulting offsets back from
 * the label. A headless host advances time in fixed steps of a sixtieth of a second, so a
 * one-second shake takes 60 frames and its end falls on a known frame. The tweener and the label
 * sit on the same scene object, and the label's character offsets are the state they share.
 */
#include "engine/text/CharacterTweener.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/text/WorldLabel.h"

using namespace engine;

namespace {

float Length(Vector2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

class CharacterTweenerTest : public ::testing::Test {
protected:
    // Seeds the generator before a test body starts a shake, so the thresholds below are checked
    // against the same paths on each run.
    void SetUp() override { Random::InitState(7); }
    HeadlessHost host{1.0 / 60.0};
    SceneObject& object = SceneObject::Create("bubble");
    WorldLabel& label = object.AddComponent<WorldLabel>("天照 開門");
    CharacterTweener& tweener = object.AddComponent<CharacterTweener>();

    CharacterShake Gentle() {
        CharacterShake s;
        s.duration = 1;
        s.strength = 0.025f;
        s.vibrato = 5;
        s.randomness = 90;
        s.fadeOut = false;
        s.ease = Ease::Linear;
        return s;
    }
};

TEST_F(CharacterTweenerTest, ShakesStayWithinStrengthAndEndAtRest) {
    tweener.ShakeAllCharacters(Gentle());
    EXPECT_EQ(tweener.ActiveCount(), 5);
    float largest = 0;
    for (int f = 0; f < 59; ++f) {
        host.StepFrame();
        for (int i = 0; i < 5; ++i) largest = std::max(largest, Length(label.CharacterOffset(i)));
    }
    // The lower bound matters too: a shake that never moved would pass the upper one.
    EXPECT_GT(largest, 0.01f);
    EXPECT_LE(largest, 0.025f + 1e-5f);
    host.StepFrame();
    EXPECT_EQ(tweener.ActiveCount(), 0);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(label.CharacterOffset(i), (Vector2{}));
}

TEST_F(CharacterTweenerTest, CharactersMoveIndependently) {
    tweener.ShakeAllCharacters(Gentle());
    host.StepFrames(7);
    EXPECT_NE(label.CharacterOffset(0), label.CharacterOffset(1));
}

TEST_F(CharacterTweenerTest, EndlessShakesRestartForever) {
    CharacterShake s = Gentle();
    s.loops = -1;
    tweener.ShakePosition(0, s);
    host.StepFrames(6);
    Vector2 early = label.CharacterOffset(0);
    // 300 frames are five whole runs of 60, so the offset matches only if each run repeats the
    // same path.
    host.StepFrames(60 * 5);  // five runs later, at the same point of the path
    EXPECT_TRUE(tweener.IsShaking(0));
    EXPECT_NEAR(label.CharacterOffset(0).x, early.x, 1e-4);
    EXPECT_NEAR(label.CharacterOffset(0).y, early.y, 1e-4);
}

TEST_F(CharacterTweenerTest, FadeOutShrinksTheShake) {
    CharacterShake s = Gentle();
    s.fadeOut = true;
    s.strength = 1;
    s.vibrato = 10;
    tweener.ShakePosition(0, s);
    float early = 0, late = 0;  // largest offset in the first and in the last quarter
    for (int f = 1; f <= 60; ++f) {
        host.StepFrame();
        float len = Length(label.CharacterOffset(0));
        if (f <= 15) early = std::max(early, len);
        if (f > 45) late = std::max(late, len);
    }
    EXPECT_GT(early, 0.6f);
    EXPECT_LT(late, 0.3f);
}

TEST_F(CharacterTweenerTest, SnappingGivesWholeUnits) {
    CharacterShake s = Gentle();
    // At the 0.025 of Gentle() every offset would round to zero and the check would prove nothing.
    s.strength = 3;
    s.snapping = true;
    tweener.ShakePosition(2, s);
    for (int f = 0; f < 30; ++f) {
        host.StepFrame();
        Vector2 o = label.CharacterOffset(2);
        EXPECT_EQ(o.x, std::round(o.x));
        EXPECT_EQ(o.y, std::round(o.y));
    }
}

TEST_F(CharacterTweenerTest, NewTextEndsEveryShake) {
    CharacterShake s = Gentle();
    s.loops = -1;
    tweener.ShakeAllCharacters(s);
    host.StepFrames(5);
    // The new text still has a character 0, so its zero offset shows a real reset, not an index
    // outside the text.
    label.SetText("新しい");
    host.StepFrames(5);
    EXPECT_EQ(tweener.ActiveCount(), 0);
    EXPECT_EQ(label.CharacterOffset(0), (Vector2{}));
}

TEST_F(CharacterTweenerTest, KillPutsTheCharacterBack) {
    tweener.ShakePosition(1, Gentle());
    tweener.ShakePosition(99, Gentle());  // outside the text: ignored
    EXPECT_EQ(tweener.ActiveCount(), 1);
    host.StepFrames(5);
    tweener.Kill(1);
    // No frame is stepped after Kill, so the offset must be cleared inside the call.
    EXPECT_EQ(label.CharacterOffset(1), (Vector2{}));
    EXPECT_FALSE(tweener.IsShaking(1));
}

}  // namespace
