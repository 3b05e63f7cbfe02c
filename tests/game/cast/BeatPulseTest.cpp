/*
 * Samples the beat movements at chosen moments. A BeatManager runs a looping squash and stretch on
 * its own transform, a BeatSelf multiplies that scale onto its base scale every frame, and an
 * Audience bobs by itself without a source. The frame lengths are chosen so that the ends of the
 * moves fall on frames, which lets the tests compare exact poses.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "game/cast/Audience.h"
#include "game/cast/BeatManager.h"
#include "game/cast/BeatSelf.h"

using namespace engine;

namespace {
// The tolerance absorbs rounding from many small steps, and the text tells which moment failed.
void ExpectScale(Vector3 actual, Vector3 expected, const char* when) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << when;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << when;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << when;
}

BeatManager& MakeSource(const char* name = "Beat") {
    return SceneObject::Create(name).AddComponent<BeatManager>();
}

// Both sources are assigned before the figure's first frame. Only the test that switches speed
// passes a second one; elsewhere it stays null.
BeatSelf& MakeFigure(BeatManager* normal, BeatManager* high = nullptr) {
    auto& figure = SceneObject::Create("Figure").AddComponent<BeatSelf>();
    figure.beatManager = normal;
    figure.highSpeedManager = high;
    return figure;
}
}  // namespace

// One loop is one beat: squash at the end of 0.2 s, stretch at 0.3 s, rest from 0.35 s, and the
// next squash one loop later, all scaled by bpm / 92.3. The tempo is set before the loop exists.
TEST(BeatManager, LoopLastsOneBeatAtItsTempo) {
    struct Case {
        float bpm;
        double loop;
    } cases[] = {{92.3f, 0.65}, {184.6f, 0.325}};
    for (auto c : cases) {
        // The frame length shrinks with the loop, so both tempos take the same 52 frames: 16 for
        // the squash, 8 for the stretch, 4 back to rest and 24 resting. At 184.6 bpm k is 0.5.
        double k = c.loop / 0.65;
        HeadlessHost host(0.0125 * k);
        BeatManager& beat = MakeSource();
        beat.ChangeBpm(c.bpm);
        Transform& t = beat.GetTransform();
        host.AdvanceSeconds(0.2 * k);
        ExpectScale(t.LocalScale(), beat.pressScale, "end of squash");
        host.AdvanceSeconds(0.1 * k);
        ExpectScale(t.LocalScale(), beat.extendScale, "end of stretch");
        host.AdvanceSeconds(0.05 * k);
        ExpectScale(t.LocalScale(), Vector3::One(), "back to rest");
        // Stops one frame short of the loop's end; the next advance adds that frame and a whole
        // squash.
        host.AdvanceSeconds(0.3 * k - 0.0125 * k);
        ExpectScale(t.LocalScale(), Vector3::One(), "still resting just before the next beat");
        host.AdvanceSeconds(0.0125 * k + 0.2 * k);
        ExpectScale(t.LocalScale(), beat.pressScale, "squash of the second loop");
    }
}

TEST(BeatManager, TempoZeroHoldsThePulseStill) {
    HeadlessHost host(0.01);
    BeatManager& beat = MakeSource();
    host.AdvanceSeconds(0.1);
    beat.ChangeBpm(0);
    Vector3 held = beat.GetTransform().LocalScale();
    // Proves that the pulse was stopped partway; otherwise a pulse that had never begun would pass
    // the check below.
    EXPECT_NE(held, Vector3::One());
    host.AdvanceSeconds(2);
    EXPECT_EQ(beat.GetTransform().LocalScale(), held);
    EXPECT_EQ(beat.bpm, 0);
}

TEST(BeatManager, ResumeRestartsAPausedLoopFromTheSquashButLeavesAPlayingOneAlone) {
    HeadlessHost host(0.01);
    BeatManager& beat = MakeSource();
    Transform& t = beat.GetTransform();
    host.AdvanceSeconds(0.1);
    // Halfway through the squash. A restart here would leave it only half done at 0.2 s, where the
    // full press scale is expected.
    beat.Resume();  // playing: nothing
    host.AdvanceSeconds(0.1);
    ExpectScale(t.LocalScale(), beat.pressScale, "a playing loop keeps its phase");
    host.AdvanceSeconds(0.1);  // in the stretch step
    beat.Pause();
    Vector3 held = t.LocalScale();
    host.AdvanceSeconds(1);
    EXPECT_EQ(t.LocalScale(), held);
    // The pause came 0.3 s into the loop. Carrying on from there would reach the rest pose 0.2 s
    // later, so finding the press scale proves the restart.
    beat.Resume();
    host.AdvanceSeconds(0.2);
    ExpectScale(t.LocalScale(), beat.pressScale, "restarted at the squash, not the stretch");
}

TEST(BeatSelf, MultipliesTheSourceOntoItsBaseScaleButNeverItsDepth) {
    HeadlessHost host(0.01);
    BeatManager& beat = MakeSource();
    // The depth of 3 is there to be ignored: x and y become 2 * 1.06 = 2.12 and 2 * 0.94 = 1.88,
    // while z keeps the figure's own 1.
    beat.pressScale = {1.06f, 0.94f, 3};
    BeatSelf& figure = MakeFigure(&beat);
    figure.originScale = {2, 2, 1};
    host.AdvanceSeconds(0.2);
    ExpectScale(figure.GetTransform().LocalScale(), {2.12f, 1.88f, 1}, "same frame as the source");
}

TEST(BeatSelf, PausedStandsAtItsBaseScaleAndResumesInTheSourcesPhase) {
    HeadlessHost host(0.01);
    BeatManager& beat = MakeSource();
    BeatSelf& figure = MakeFigure(&beat);
    figure.originScale = {2, 2, 1};
    host.AdvanceSeconds(0.1);
    figure.Pause();
    EXPECT_EQ(figure.GetTransform().LocalScale(), (Vector3{2, 2, 1})) << "snaps back at once";
    host.AdvanceSeconds(0.1);
    EXPECT_EQ(figure.GetTransform().LocalScale(), (Vector3{2, 2, 1})) << "the source pulses on";
    figure.Resume();
    host.StepFrame();
    // The expected value is read from the source because it ran on during the pause and is now
    // 0.21 s into its loop, between two known poses.
    Vector3 s = beat.GetTransform().LocalScale();
    ExpectScale(figure.GetTransform().LocalScale(), {2 * s.x, 2 * s.y, 1},
                "follows from the next frame");
}

TEST(BeatSelf, SwitchesBetweenItsNormalAndHighSpeedSources) {
    HeadlessHost host(0.01);
    BeatManager& normal = MakeSource("Normal");
    BeatManager& high = MakeSource("High");
    // At five times the tempo the two sources differ after a single frame, so equal scales show
    // which one the figure follows.
    high.ChangeBpm(92.3f * 5);
    BeatSelf& figure = MakeFigure(&normal, &high);
    figure.HighSpeed();  // before its first frame: the normal source is still remembered
    EXPECT_EQ(figure.beatManager, &high);
    host.StepFrame();
    EXPECT_EQ(figure.defaultBeatManager, &normal);
    EXPECT_EQ(figure.GetTransform().LocalScale(), high.GetTransform().LocalScale());
    figure.NormalSpeed();
    host.StepFrame();
    EXPECT_EQ(figure.beatManager, &normal);
    EXPECT_EQ(figure.GetTransform().LocalScale(), normal.GetTransform().LocalScale());
}

// Down 0.05 in 0.15 s, up in 0.1 s, a rest of 0.2 s: a 0.45 s period, relative to where it is.
// (A step of 0.05 s: the steps' float sums land on the ends of the moves.)
TEST(Audience, BobsOnItsOwnPeriod) {
    HeadlessHost host(0.05);
    auto& crowd = SceneObject::Create("Crowd");
    crowd.transform.SetPosition({1, -3, 0});
    crowd.AddComponent<Audience>();
    // The later samples repeat the first period: 0.60 is 0.45 + 0.15, and 1.05 and 1.15 are 0.90 +
    // 0.15 and 0.90 + 0.25. A drift in the period would show there.
    struct Sample {
        double at;
        float y;
    } samples[] = {{0.15, -3.05f}, {0.25, -3.0f},  {0.45, -3.0f}, {0.60, -3.05f},
                   {0.70, -3.0f},  {1.05, -3.05f}, {1.15, -3.0f}};
    double now = 0;
    for (auto s : samples) {
        // The host advances by a duration, so each sample time is turned into the gap since the
        // last one.
        host.AdvanceSeconds(s.at - now);
        now = s.at;
        EXPECT_NEAR(crowd.transform.Position().y, s.y, 1e-4) << "at " << s.at;
    }
    EXPECT_FLOAT_EQ(crowd.transform.Position().x, 1);
}
