/*
 * Checks a component that reveals a label's text over time by raising the label's limit of visible
 * characters. Play stores the text, speed and callback, and each later frame adds its elapsed time
 * and shows the characters due by then. When the last one appears, the limit is lifted and the
 * callback runs in the same frame. Most tests use 15 characters a second at 60 frames a second, so
 * one character takes 4 frames and the expected counts are frames divided by 4, rounded down.
 */
#include "engine/text/Typewriter.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/text/UILabel.h"
#include "engine/text/WorldLabel.h"

using namespace engine;

namespace {

class TypewriterTest : public ::testing::Test {
protected:
    HeadlessHost host{1.0 / 60.0};
    SceneObject& object = SceneObject::Create("bubble");
    WorldLabel& label = object.AddComponent<WorldLabel>();
    Typewriter& typewriter = object.AddComponent<Typewriter>();
    int completions = 0;

    // The lambda counts on the fixture, so one test can play several texts and check the total
    // number of completions.
    void PlayCounting(std::string text, float speed) {
        typewriter.Play(std::move(text), speed, [this] { ++completions; });
    }
};

TEST_F(TypewriterTest, RevealsEvenly) {
    PlayCounting("0123456789", 15);  // one character every 4 frames
    EXPECT_EQ(label.VisibleCharacterCount(), 0);
    for (int k = 1; k <= 10; ++k) {
        host.StepFrames(3);
        EXPECT_EQ(label.VisibleCharacterCount(), k - 1) << "just before character " << k;
        host.StepFrame();
        EXPECT_EQ(label.VisibleCharacterCount(), k) << "at " << k / 15.0 << " s";
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(typewriter.IsPlaying());
    EXPECT_EQ(label.MaxVisibleCharacters(), -1);
}

TEST_F(TypewriterTest, ThirtyCharactersTakeTwoSecondsAndTagsDoNotCount) {
    std::string text =
        "<color=#FF0000>" + std::string(15, 'a') + "</color><b>" + std::string(15, 'b') + "</b>";
    PlayCounting(text, 15);
    EXPECT_FLOAT_EQ(typewriter.Duration(), 2.0f);
    // 119 frames are 29.75 characters' worth, so 29 show; frame 120 brings the last one and the
    // callback.
    host.StepFrames(119);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(label.VisibleCharacterCount(), 29);
    host.StepFrame();
    EXPECT_EQ(completions, 1);
    host.StepFrames(30);
    EXPECT_EQ(completions, 1) << "the callback runs once";
}

TEST_F(TypewriterTest, NewTextRestartsAndDropsTheOldCallback) {
    int oldCompletions = 0;
    typewriter.Play("abcdefgh", 15, [&] { ++oldCompletions; });
    host.StepFrames(20);
    EXPECT_EQ(label.VisibleCharacterCount(), 5);
    PlayCounting("天照開門", 15);
    // Play hides the new text at once, without waiting for a frame.
    EXPECT_EQ(label.VisibleCharacterCount(), 0);
    host.StepFrames(15);
    EXPECT_EQ(label.VisibleCharacterCount(), 3);
    host.StepFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(oldCompletions, 0);
}

TEST_F(TypewriterTest, TextSetOnTheLabelRestartsTheReveal) {
    PlayCounting("abcd", 15);
    host.StepFrames(8);
    label.SetText("wxyz12");
    // The typewriter notices the changed text on this frame and starts again from zero, so the six
    // characters need 24 more frames. Unlike a new Play, this keeps the callback.
    host.StepFrame();
    EXPECT_EQ(label.VisibleCharacterCount(), 0);
    host.StepFrames(24);
    EXPECT_EQ(label.VisibleCharacterCount(), 6);
    EXPECT_EQ(completions, 1);
}

TEST_F(TypewriterTest, PlayInsideAnUpdateDoesNotCountThatFrame) {
    struct Starter : Component {
        Typewriter* target = nullptr;
        void Update() override {
            // Plays on the first frame only; otherwise each update would restart the reveal. At 60
            // characters a second, a counted starting frame would already show one character.
            if (Time::FrameCount() == 1) target->Play("ab", 60);
        }
    };
    SceneObject& other = SceneObject::Create("starter");
    other.AddComponent<Starter>().target = &typewriter;
    host.StepFrame();
    EXPECT_EQ(label.VisibleCharacterCount(), 0);
    host.StepFrame();
    EXPECT_EQ(label.VisibleCharacterCount(), 1);
}

TEST_F(TypewriterTest, EmptyTextCompletesOnTheNextFrame) {
    PlayCounting("", 15);
    // Even with nothing to reveal, the callback waits for a frame, so code after Play runs before
    // it.
    EXPECT_EQ(completions, 0);
    host.StepFrame();
    EXPECT_EQ(completions, 1);
}

TEST_F(TypewriterTest, SkipShowsAllAndCompletesStopDoesNot) {
    PlayCounting("abcdef", 15);
    host.StepFrames(4);
    typewriter.Skip();
    EXPECT_EQ(label.VisibleCharacterCount(), 6);
    EXPECT_EQ(completions, 1);

    PlayCounting("abcdef", 15);
    host.StepFrames(8);
    typewriter.Stop();
    // Stop leaves the two characters already shown as they are and drops the completion; the count
    // of 1 comes from the Skip above.
    host.StepFrames(60);
    EXPECT_EQ(label.VisibleCharacterCount(), 2);
    EXPECT_EQ(completions, 1);
}

TEST_F(TypewriterTest, PausesWhileDisabledAndFollowsTimeScale) {
    PlayCounting("abcdef", 15);
    host.StepFrames(4);
    typewriter.SetEnabled(false);
    host.StepFrames(40);
    EXPECT_EQ(label.VisibleCharacterCount(), 1);
    typewriter.SetEnabled(true);
    Time::SetTimeScale(0.5f);
    // At half speed 8 frames count as 4, which with the 4 before the pause makes two characters.
    // The 40 disabled frames add nothing.
    host.StepFrames(8);
    EXPECT_EQ(label.VisibleCharacterCount(), 2);
    // The scale is global, so it is put back for the tests that follow.
    Time::SetTimeScale(1);
}

TEST_F(TypewriterTest, CallbackMayPlayTheNextText) {
    typewriter.Play("ab", 30, [&] { PlayCounting("cd", 30); });
    host.StepFrames(4);
    EXPECT_EQ(label.Text(), "cd");
    // The callback ran while the first text was finishing, and that finish must not clear the
    // playing state the nested Play has just set.
    EXPECT_TRUE(typewriter.IsPlaying());
    host.StepFrames(4);
    EXPECT_EQ(completions, 1);
}

TEST(TypewriterOnUILabelTest, WorksOnUILabels) {
    // The fixture's object already has a WorldLabel, so this test builds its own scene.
    HeadlessHost host;
    SceneObject& object = SceneObject::Create("narration");
    auto& label = object.AddComponent<UILabel>();
    auto& typewriter = object.AddComponent<Typewriter>();
    typewriter.Play("繁體中文", 60);
    host.StepFrames(2);
    EXPECT_EQ(label.VisibleCharacterCount(), 2);
}

}  // namespace
