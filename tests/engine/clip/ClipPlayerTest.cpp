/*
 * Steps a headless host by hand and checks what a ClipPlayer shows after a known number of steps:
 * its current frame, the frame changes it reports, and the transforms, colours and draw order of
 * its part renderers. The fixture builds a player from the small figure clip, and Record collects
 * its onFrameChanged calls in `frames`. At normal speed a step is half a clip frame, so n clip
 * frames take 2 * n steps. Log capture, the clip loader and the time scale are static state that
 * has to be put back after use.
 */
#include "engine/clip/ClipPlayer.h"

#include <gtest/gtest.h>

#include "ClipTestData.h"
#include "engine/clip/ClipLibrary.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList.h"
#include "engine/render/SpriteRenderer.h"

using namespace engine;

namespace {

class ClipPlayerTest : public ::testing::Test {
protected:
    // The virtual clock steps at 60 Hz; the clip runs at 30 frames a second: two steps a frame.
    ClipPlayerTest() : host(1.0 / 60.0) {
        Log::StartCapture();
        Log::SetEcho(false);
    }
    ~ClipPlayerTest() override {
        Log::StopCapture();
        Log::SetEcho(true);
        // A test's loader can capture that test's locals by reference, so it must not stay
        // installed for the next test.
        ClipLibrary::SetLoader(nullptr);
    }
    ClipPlayer& Player(std::shared_ptr<const ClipData> clip = cliptest::Figure()) {
        auto& o = SceneObject::Create("figure");
        auto& p = o.AddComponent<ClipPlayer>();
        EXPECT_TRUE(p.Load(std::move(clip)));
        return p;
    }
    // The listener appends to the member, so tests read `frames` itself; the returned copy is
    // taken while the list is still empty. Calling this before Play is what lets the sequence's
    // first frame 0 be recorded.
    std::vector<int> Record(ClipPlayer& p) {
        frames.clear();
        p.onFrameChanged.AddListener([this](int f) { frames.push_back(f); });
        return frames;
    }
    HeadlessHost host;
    std::vector<int> frames;
};

TEST_F(ClipPlayerTest, FramesAdvanceExactlyWithScaledTimeAndSpeed) {
    auto& p = Player();
    p.Play("wave");
    EXPECT_EQ(p.CurrentFrame(), 0);
    EXPECT_EQ(p.FrameCount(), 10);
    host.StepFrames(2 * 4);
    EXPECT_EQ(p.CurrentFrame(), 4);
    // The arm turns 90 degrees over nine frames, so frame 4 gives 90 * 4 / 9 = 40.
    EXPECT_FLOAT_EQ(p.PartRenderer("arm")->GetTransform().LocalRotationZ(), 40);
    host.StepFrame();
    EXPECT_EQ(p.CurrentFrame(), 4) << "half a clip frame later";
    // The half frame gathered so far survives the change of speed: 4.5 + 3 = 7.5, shown as frame
    // 7.
    p.speed = 2;
    host.StepFrames(3);
    EXPECT_EQ(p.CurrentFrame(), 7) << "4.5 frames, then three steps of a whole frame";
    p.speed = 0;
    host.StepFrames(10);
    EXPECT_EQ(p.CurrentFrame(), 7);
    EXPECT_TRUE(p.IsPlaying());
    // Each step now adds 30 / 60 * 0.5 = 0.25 frame, taking 7.5 to 8.5 in four steps.
    Time::SetTimeScale(0.5f);
    p.speed = 1;
    host.StepFrames(4);
    EXPECT_EQ(p.CurrentFrame(), 8) << "at half time scale four steps make one frame";
    Time::SetTimeScale(1);
}

TEST_F(ClipPlayerTest, LoopWrapsAndOnceStopsOnTheLastFrame) {
    auto& p = Player();
    Record(p);
    p.Play("three");
    host.StepFrames(2 * 4);
    EXPECT_EQ(frames, (std::vector<int>{0, 1, 2, 0, 1})) << "the wrap is a frame change too";
    EXPECT_TRUE(p.IsPlaying());

    p.loopMode = ClipLoopMode::Once;
    p.Play("three");
    // Drops the 0 that Play has just reported, leaving only what stepping reports.
    frames.clear();
    host.StepFrames(2 * 2);
    EXPECT_EQ(frames, (std::vector<int>{1, 2}));
    EXPECT_FALSE(p.IsPlaying()) << "stopped as it lands on the last frame";
    host.StepFrames(20);
    EXPECT_EQ(p.CurrentFrame(), 2);
    EXPECT_EQ(frames.size(), 2u);

    p.Play("still");
    EXPECT_FALSE(p.IsPlaying()) << "a one-frame sequence played once is over at once";
    p.loopMode = ClipLoopMode::Loop;
    p.Play("still");
    frames.clear();
    host.StepFrames(4);
    EXPECT_EQ(frames, (std::vector<int>{0, 0})) << "a one-frame loop wraps every frame";
}

TEST_F(ClipPlayerTest, FrameChangedListenersMayStartAnotherSequence) {
    auto& p = Player();
    Record(p);
    p.loopMode = ClipLoopMode::Once;
    // As a waiter for the end of a sequence does: on the last frame, go on to the next one.
    p.onFrameChanged.AddListener([&p](int f) {
        // Without the name check, wave would be restarted on reaching its own last frame.
        if (p.CurrentSequence() == "three" && f + 1 == p.FrameCount()) {
            p.loopMode = ClipLoopMode::Loop;
            p.Play("wave");
        }
    });
    p.Play("three");
    frames.clear();
    host.StepFrame();
    host.SetStep(1.0 / 10.0);  // a long frame: three clip frames at once
    // Half a frame is already gathered, so this step reaches 3.5 frames: 1 and 2 are reported,
    // then the listener switches to wave and the rest of the step is dropped instead of moving
    // wave on.
    host.StepFrame();
    EXPECT_EQ(p.CurrentSequence(), "wave");
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 0})) << "stepping ends where the listener played";
    EXPECT_EQ(p.CurrentFrame(), 0);
    host.StepFrame();
    EXPECT_EQ(p.CurrentFrame(), 3);
}

TEST_F(ClipPlayerTest, StopGotoAndUnknownSequences) {
    auto& p = Player();
    Record(p);
    p.Play("wave");
    host.StepFrames(6);
    p.Stop();
    host.StepFrames(6);
    EXPECT_EQ(p.CurrentFrame(), 3);
    EXPECT_FALSE(p.IsPlaying());
    p.GotoFrame(99);
    EXPECT_EQ(p.CurrentFrame(), 9) << "clamped to the sequence";
    EXPECT_EQ(frames.back(), 9);
    p.Play("nope");
    EXPECT_TRUE(Log::Contains("clip figure: no sequence \"nope\""));
    EXPECT_EQ(p.CurrentSequence(), "wave");
    EXPECT_EQ(p.CurrentFrame(), 9);
    EXPECT_EQ(p.SequenceNames(), (std::vector<std::string>{"wave", "still", "three"}));
    p.GotoAndStop("three", 2);
    EXPECT_EQ(p.CurrentSequence(), "three");
    EXPECT_EQ(p.CurrentFrame(), 2);
}

TEST_F(ClipPlayerTest, TintReachesEveryPartTimesItsAlpha) {
    auto clip = cliptest::Figure();
    // Part 2 is the head: its resting alpha 0.5 times the tint's 0.8 gives the 0.4 expected below.
    clip->parts[2].rest.alpha = 0.5f;
    auto& p = Player(clip);
    p.SetTint({1, 0.5f, 0.25f, 0.8f});
    EXPECT_EQ(p.PartRenderer("arm")->GetColor(), (Color{1, 0.5f, 0.25f, 0.8f}));
    EXPECT_FLOAT_EQ(p.PartRenderer("head")->GetColor().a, 0.4f);
    // Writing the field changes no renderer by itself; ApplyTint pushes it at once, otherwise the
    // next frame does.
    p.tint = Color{0, 1, 0, 1};
    p.ApplyTint();
    EXPECT_EQ(p.PartRenderer("torso")->GetColor(), (Color{0, 1, 0, 1}));
    p.tint = Color{1, 0, 0, 1};
    host.StepFrame();
    EXPECT_EQ(p.PartRenderer("torso")->GetColor(), (Color{1, 0, 0, 1}))
        << "a tint left unapplied lands by the frame's end";
}

TEST_F(ClipPlayerTest, PartsDrawInTheirOrderAndTheClipAmongOthers) {
    auto& p = Player();
    auto& other = SceneObject::Create("other");
    other.AddComponent<SpriteRenderer>(Sprite::FromFile("x.png")).SetSortingOrder(5);
    // Builds the draw list on the spot, without stepping a frame, and reads it back as owner
    // names; each part's object carries its part's name.
    auto names = [] {
        FrameDrawList f;
        DrawListBuilder::Build(f);
        std::vector<std::string> out;
        for (auto& i : f.world) out.push_back(i.component->Owner().Name());
        return out;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"arm", "torso", "head", "other"}));
    p.SetSortingOrder(6);
    EXPECT_EQ(names(), (std::vector<std::string>{"other", "arm", "torso", "head"}));
    p.sortingOrder = 4;
    host.StepFrame();
    EXPECT_EQ(names(), (std::vector<std::string>{"arm", "torso", "head", "other"}));
    // Loading another clip replaces the figure at once, not at the end of the frame.
    auto two = cliptest::Figure();
    two->parts.resize(2);
    two->parts[0].name = "tail";
    two->parts[0].parent = -1;
    // Track 0 holds the arm's keys for part 0, which is now the tail.
    two->sequences[0].tracks.clear();
    ASSERT_TRUE(p.Load(two));
    EXPECT_EQ(names(), (std::vector<std::string>{"tail", "torso", "other"}));
}

TEST_F(ClipPlayerTest, PartDestroyedFromOutsideIsLeftOut) {
    auto& p = Player();
    SceneObject::Destroy(&p.PartRenderer("head")->Owner());
    // Destruction is deferred, so the head is gone only after this step; the calls below then have
    // to pass over the missing part.
    host.StepFrame();
    EXPECT_EQ(p.PartRenderer("head"), nullptr);
    p.Play("wave");
    p.SetTint({1, 0, 0, 1});
    p.SetSortingOrder(3);
    host.StepFrames(4);
    EXPECT_EQ(p.CurrentFrame(), 2);
    EXPECT_EQ(p.PartRenderer("torso")->SortingOrder(), 3);
}

TEST_F(ClipPlayerTest, MirroredFigureKeepsItsPartsAttached) {
    auto& p = Player();
    // The arm's place in the figure is (0, 1) + (0.5, 1) = (0.5, 2), and the scale takes it to
    // (-1, 4).
    p.Owner().transform.SetLocalScale({-2, 2, 1});
    p.GotoAndStop("wave", 9);  // the arm turned 90 degrees, hanging at (0.5, 1) from the torso
    Transform& arm = p.PartRenderer("arm")->GetTransform();
    EXPECT_NEAR(arm.Position().x, -1, 1e-5);
    EXPECT_NEAR(arm.Position().y, 4, 1e-5);
    EXPECT_FLOAT_EQ(arm.RotationZ(), -90) << "turned the other way in the mirror";
}

TEST_F(ClipPlayerTest, LoadsByNameThroughTheLibraryAndRefusesBadData) {
    int loads = 0;
    ClipLibrary::SetLoader([&loads](const std::string& name) -> std::shared_ptr<const ClipData> {
        ++loads;
        if (name != "figure") return nullptr;
        return cliptest::Figure();
    });
    auto& o = SceneObject::Create("a");
    auto& a = o.AddComponent<ClipPlayer>();
    EXPECT_TRUE(a.Load("figure"));
    EXPECT_TRUE(SceneObject::Create("b").AddComponent<ClipPlayer>().Load("figure"));
    EXPECT_EQ(loads, 1) << "one load shared by every player";
    EXPECT_EQ(o.ChildCount(), 3u);
    EXPECT_EQ(a.CurrentSequence(), "wave") << "shows the first sequence's first frame";
    EXPECT_FALSE(a.IsPlaying());

    auto broken = cliptest::Figure();
    broken->source = "clips/broken.clip.json";
    // The head's parent is already the torso, so making the head the torso's parent closes a loop.
    broken->parts[1].parent = 2;
    auto& c = SceneObject::Create("c").AddComponent<ClipPlayer>();
    // A refused clip leaves the player empty: no part objects are created, and a later Play only
    // logs.
    EXPECT_FALSE(c.Load(broken));
    EXPECT_TRUE(
        Log::Contains("clip: cannot use clips/broken.clip.json: the parts' parents form a loop"));
    EXPECT_EQ(c.Owner().ChildCount(), 0u);
    c.Play("wave");
    EXPECT_TRUE(Log::Contains("no clip loaded"));
}

}  // namespace
