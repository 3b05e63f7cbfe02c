/*
 * Drives the stage figures on a headless clock. Score texts go into ActorManager, which shows each
 * actor at its threshold and brings the mirror ball in by two stages; the last tests call the clip
 * helpers on a ClipPlayer directly. The manager hides everything on its first frame, so the
 * ActorsTest cases add their actors, step one frame and only then send scores.
 */
#include <gtest/gtest.h>

#include "CastClips.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Task.h"
#include "game/cast/Actor.h"
#include "game/cast/ActorManager.h"
#include "game/cast/ExtClipController.h"
#include "game/cast/SwfUtil.h"

using namespace engine;

namespace {
// The host is declared first, so it is constructed before the scene objects are created and
// destroyed after the other members. managerObject must likewise come before the manager it
// carries.
class ActorsTest : public ::testing::Test {
protected:
    HeadlessHost host{0.1};
    SceneObject& managerObject = SceneObject::Create("Actors");
    ActorManager& manager = managerObject.AddComponent<ActorManager>();
    SceneObject& ball = SceneObject::Create("Mirror Ball");

    Actor& AddActor(int needScore, bool withClip, bool withSprite) {
        auto& o = SceneObject::Create("Actor");
        // Clip and sprite go on before the Actor, so they are already on the object when it looks
        // for its renderers.
        if (withClip) casttest::AddCastClip(o);
        if (withSprite) o.AddComponent<SpriteRenderer>().SetColor({0.5f, 0.5f, 1, 1});
        auto& actor = o.AddComponent<Actor>();
        actor.needScore = needScore;
        manager.actors.push_back(&actor);
        return actor;
    }
    void Score(int s) { manager.OnChangeScore(std::to_string(s)); }

    void SetUp() override {
        ball.transform.SetPosition({1, 4, 0});
        manager.mirrorBallGenerator = &ball;
    }
};
}  // namespace

TEST_F(ActorsTest, AnActorAppearsAtItsScoreAndFadesInOnce) {
    Actor& both = AddActor(1000, true, true);
    // A null entry in the list must be skipped both when hiding and when the score changes.
    manager.actors.push_back(nullptr);
    host.StepFrame();  // the manager hides everything when it starts
    EXPECT_FALSE(both.Owner().ActiveSelf());
    // The threshold is inclusive: 999 leaves an actor that needs 1000 hidden, and 1000 shows it.
    Score(999);
    EXPECT_FALSE(both.isShow);
    Score(1000);
    EXPECT_TRUE(both.isShow);
    EXPECT_TRUE(both.Owner().ActiveSelf());
    EXPECT_EQ(both.swfController->tint.a, 0);
    EXPECT_EQ(both.spriteRenderer->GetColor(), (Color{0.5f, 0.5f, 1, 0})) << "colour kept";
    host.AdvanceSeconds(0.5);
    Score(1500);  // does not restart the fade
    // Together the two halves give the fade one full second from its start; a restart at 1500
    // would have left it only half of that.
    host.AdvanceSeconds(0.5);
    EXPECT_FLOAT_EQ(both.swfController->tint.a, 1);
    EXPECT_FLOAT_EQ(both.spriteRenderer->GetColor().a, 1);
}

TEST_F(ActorsTest, AThresholdOfZeroWaitsForTheFirstScoreChangeAndABareActorStillCounts) {
    Actor& zero = AddActor(0, false, false);
    host.StepFrame();
    EXPECT_FALSE(zero.isShow);
    // A score of 0 meets a threshold of 0, but only when it arrives as a change. With neither clip
    // nor sprite there is nothing to fade, yet the actor is still marked as shown and activated.
    Score(0);
    EXPECT_TRUE(zero.isShow);
    EXPECT_TRUE(zero.Owner().ActiveSelf());
    manager.HideAll();
    EXPECT_FALSE(zero.isShow);
    EXPECT_FALSE(zero.Owner().ActiveSelf());
}

TEST_F(ActorsTest, TheMirrorBallComesInLowThenRisesIntoPlaceOnce) {
    host.StepFrame();
    // At 35000 the ball is activated and lowered by 30, from 4 to -26; at 44000 it goes back to 4.
    // The scores between and after check that neither move is repeated. No frame is stepped here,
    // so both moves take effect within the call.
    struct Step {
        int score;
        bool active;
        float y;
    } steps[] = {{34999, false, 4},  {35000, true, -26}, {40000, true, -26},
                 {43999, true, -26}, {44000, true, 4},   {50000, true, 4}};
    for (auto s : steps) {
        Score(s.score);
        EXPECT_EQ(ball.ActiveSelf(), s.active) << s.score;
        EXPECT_NEAR(ball.transform.Position().y, s.y, 1e-4) << s.score;
    }
    EXPECT_TRUE(manager.mirrorBallShow);
}

TEST_F(ActorsTest, HideAllWhileLoweredPutsTheBallBackInPlace) {
    host.StepFrame();
    // 36000 lies between the two thresholds, so the ball is active at -26 and HideAll has to
    // restore its height as well as hide it.
    Score(36000);
    manager.HideAll();
    EXPECT_FALSE(ball.ActiveSelf());
    EXPECT_FALSE(manager.mirrorBallShow);
    EXPECT_NEAR(ball.transform.Position().y, 4, 1e-4);
    Score(10);
    Score(44000);  // a jump past both thresholds: activated and raised at once
    EXPECT_TRUE(ball.ActiveSelf());
    EXPECT_NEAR(ball.transform.Position().y, 4, 1e-4);
}

TEST_F(ActorsTest, ScoreTextThatIsNotADecimalIntegerChangesNothing) {
    // With a threshold of 0, text read even in part, such as 12 out of "12a", would show this
    // actor. The last text is all digits but too large for a 32-bit int.
    Actor& actor = AddActor(0, false, true);
    host.StepFrame();
    Log::StartCapture();
    for (const char* bad : {"", "12a", "abc", "1.5", "99999999999"}) manager.OnChangeScore(bad);
    std::vector<std::string> lines = Log::Captured();
    Log::StopCapture();
    EXPECT_FALSE(actor.isShow);
    EXPECT_FALSE(ball.ActiveSelf());
    // Each of the five texts logs one line, in order, so lines[1] belongs to "12a".
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_NE(lines[1].find("format error"), std::string::npos);
}

TEST(SwfUtil, FadeAndColourChangeTweenTheWholeClipsTint) {
    HeadlessHost host(0.1);
    auto& o = SceneObject::Create("Goddess");
    ClipPlayer& clip = casttest::AddCastClip(o);
    clip.SetTint({1, 0.5f, 0.25f, 1});
    int completed = 0;
    // Fades alpha from 0.2 to 0.8 over one second and leaves the other three channels alone. The
    // starting alpha reaches the part's renderer within the call, before any frame.
    SwfUtil::fade(clip, 0.2f, 0.8f, 1, [&] { ++completed; });
    EXPECT_EQ(clip.tint, (Color{1, 0.5f, 0.25f, 0.2f}));
    EXPECT_EQ(clip.PartRenderer("body")->GetColor().a, 0.2f) << "applied at once";
    host.AdvanceSeconds(1);
    EXPECT_EQ(clip.tint, (Color{1, 0.5f, 0.25f, 0.8f}));
    EXPECT_EQ(completed, 1);
    // A colour change moves all four channels, so alpha also goes from 0.8 to 1.
    SwfUtil::changeColor(clip, {0, 0, 1, 1}, 0.5f);
    host.AdvanceSeconds(0.5);
    EXPECT_EQ(clip.tint, (Color{0, 0, 1, 1}));
    EXPECT_EQ(clip.PartRenderer("body")->GetColor(), (Color{0, 0, 1, 1}));
}

TEST(ExtClipController, PlayWithAutoLoopTakesTheModeOfListedSequencesOnly) {
    HeadlessHost host;
    auto& o = SceneObject::Create("Goddess");
    ClipPlayer& clip = casttest::AddCastClip(o);
    clip.loopMode = ClipLoopMode::Once;
    ExtClipController::PlayWithAutoLoop(clip, "walk_left");
    EXPECT_EQ(clip.loopMode, ClipLoopMode::Loop);
    EXPECT_EQ(clip.CurrentSequence(), "walk_left");
    // "dance" is not in the table, so the mode set here must survive, whereas "walk_left" replaced
    // the same setting with its listed Loop.
    clip.loopMode = ClipLoopMode::Once;
    ExtClipController::PlayWithAutoLoop(clip, "dance");
    EXPECT_EQ(clip.loopMode, ClipLoopMode::Once);
    EXPECT_EQ(clip.CurrentSequence(), "dance");
    EXPECT_EQ(ExtClipController::loopModes.size(), 19u);
    // The key is looked up exactly as spelled here, so correcting it in one place only would break
    // the lookup.
    EXPECT_EQ(ExtClipController::loopModes.at("ride_sketeboard"), ClipLoopMode::Once);
    EXPECT_EQ(ExtClipController::loopModes.at("age"), ClipLoopMode::Loop);
}

TEST(ExtClipController, WaitCompleteWaitsForTheNextArrivalOnTheLastFrame) {
    HeadlessHost host(0.1);  // one clip frame per host frame
    auto& o = SceneObject::Create("Goddess");
    ClipPlayer& clip = casttest::AddCastClip(o, 4);
    clip.loopMode = ClipLoopMode::Loop;
    clip.Play("walk_left");
    // Frame 3 is the last of four. A wait begun here must not count the present frame: the clip
    // wraps round to 0 and the wait ends when it reaches 3 again.
    host.RunUntil([&] { return clip.CurrentFrame() == 3; }, 1);
    Task<void> wait = ExtClipController::WaitComplete(clip);
    host.StepFrame();
    EXPECT_FALSE(wait.IsCompleted()) << "already on the last frame: not yet";
    EXPECT_TRUE(host.RunUntil([&] { return wait.IsCompleted(); }, 1));
    EXPECT_EQ(clip.CurrentFrame(), 3);
    // Counted once the wait is over. Another second of looping may not raise the number, though it
    // may fall if the finished wait lets go a little later.
    size_t listeners = clip.onFrameChanged.ListenerCount();
    host.AdvanceSeconds(1);
    EXPECT_LE(clip.onFrameChanged.ListenerCount(), listeners) << "a finished wait lets go";
}
