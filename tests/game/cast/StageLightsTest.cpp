/*
 * Steps the stage's moving lights and decorations through exact frame times and checks where they
 * are, when they are lit and how they fade. Frame lengths are chosen so that angles and times can
 * be worked out by hand. DiscoLights gates beams by angle, the flashers run a routine of flash and
 * rest, and the rotation runs as a tween, so some tests also count running routines or tweens to
 * see that nothing outlives its object or is started twice.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Routine.h"
#include "engine/tween/TweenManager.h"
#include "game/cast/BallMover.h"
#include "game/cast/DiscoLights.h"
#include "game/cast/DiscoLights2.h"
#include "game/cast/FlashLight.h"
#include "game/cast/FlashLight2.h"
#include "game/cast/RotateLoop.h"

using namespace engine;

// With an outer angle of 30 the lit range runs from 150 to 300 degrees, both ends included. Angles
// are wrapped first: 510 - 360 and -210 + 360 both give 150, which is lit.
TEST(DiscoLights, BeamIsLitWithinTheSectorWidenedByItsOuterAngle) {
    HeadlessHost host;
    auto& lights = SceneObject::Create("Disco").AddComponent<DiscoLights>();
    struct Case {
        float angle;
        bool lit;
    } cases[] = {{150.0f, true},   {149.99f, false}, {225, true},  {300.0f, true},
                 {300.01f, false}, {510, true},      {-210, true}, {0, false}};
    for (auto c : cases) EXPECT_EQ(lights.IsLit(c.angle, 30), c.lit) << c.angle;
}

TEST(DiscoLights, GatesItsBeamsEveryFrameAsTheSetTurns) {
    HeadlessHost host(0.125);
    auto& set = SceneObject::Create("Disco");
    auto& lights = set.AddComponent<DiscoLights>();  // one turn a second
    auto& beamObject = SceneObject::Create("Beam", &set);
    auto& beam = beamObject.AddComponent<Light2D>(LightType::Spot);
    beam.SetOuterAngle(30);
    beamObject.transform.SetLocalRotationZ(150);
    // The null entry must be skipped, since the gate walks this list every frame.
    lights.lights = {&beam, nullptr};
    // Each frame of 0.125 s turns the set by 45 degrees, and the beam's angle is its own 150 plus
    // that of its parent.
    host.StepFrame();  // 45 degrees: 195
    EXPECT_TRUE(beamObject.ActiveSelf());
    host.AdvanceSeconds(0.25);  // 285
    EXPECT_TRUE(beamObject.ActiveSelf());
    host.AdvanceSeconds(0.125);  // 330
    EXPECT_FALSE(beamObject.ActiveSelf());
    // Four more frames bring the beam to 510, which wraps to 150. A beam that was switched off
    // still turns with its parent, so its angle stays current and it can be lit again.
    host.AdvanceSeconds(0.5);  // 150 again
    EXPECT_TRUE(beamObject.ActiveSelf());
}

TEST(DiscoLights, ShowLightsFadesEveryBeamFromHalfIntensity) {
    HeadlessHost host(0.1);
    auto& set = SceneObject::Create("Disco");
    auto& lights = set.AddComponent<DiscoLights>();
    auto& beam = SceneObject::Create("Beam", &set).AddComponent<Light2D>(LightType::Spot);
    lights.lights = {nullptr, &beam};
    // The set starts inactive, so ShowLights has to switch it on itself before the fade can run.
    set.SetActive(false);
    lights.ShowLights();
    EXPECT_TRUE(set.ActiveSelf());
    EXPECT_FLOAT_EQ(beam.Intensity(), 0.5f);
    host.AdvanceSeconds(1);
    EXPECT_FLOAT_EQ(beam.Intensity(), 1);
}

TEST(DiscoLights2, ShowLightsStartsFromTransparentEvenWhenVisible) {
    HeadlessHost host(0.1);
    auto& obj = SceneObject::Create("Disco2");
    auto& sprite = obj.AddComponent<SpriteRenderer>();
    sprite.SetColor({1, 0.5f, 0.25f, 1});
    auto& lights = obj.AddComponent<DiscoLights2>();
    obj.SetActive(false);
    lights.ShowLights();
    EXPECT_TRUE(obj.ActiveSelf());
    EXPECT_EQ(sprite.GetColor(), (Color{1, 0.5f, 0.25f, 0}));
    host.AdvanceSeconds(0.5);
    // Half a second in, the alpha must already be past one half, and by one second the sprite's
    // full colour is back.
    EXPECT_GT(sprite.GetColor().a, 0.5f);
    host.AdvanceSeconds(0.5);
    EXPECT_EQ(sprite.GetColor(), (Color{1, 0.5f, 0.25f, 1}));
}

// One turn a second in the positive direction, each turn again from the start rotation; the
// turn ends with its object.
TEST(EndlessRotation, TurnsForeverAndEndsWithItsObject) {
    HeadlessHost host(0.05);
    auto& obj = SceneObject::Create("Ball");
    obj.AddComponent<RotateLoop>();
    host.AdvanceSeconds(0.25);
    EXPECT_NEAR(obj.transform.RotationZ(), 90, 1e-3);
    // A tween that took the shortest way to its target would turn backwards here; 0.75 s in all
    // must give 270 degrees.
    host.AdvanceSeconds(0.5);
    EXPECT_NEAR(obj.transform.RotationZ(), 270, 1e-3) << "the long way round";
    host.AdvanceSeconds(0.5);
    EXPECT_NEAR(std::fmod(obj.transform.RotationZ(), 360.0f), 90, 1e-3);
    // Taken while the turn is running, so exactly one tween must be gone once the object is
    // destroyed and a frame has passed.
    size_t before = TweenManager::ActiveCount();
    SceneObject::Destroy(&obj);
    host.StepFrame();
    EXPECT_EQ(TweenManager::ActiveCount(), before - 1);
}

TEST(FlashLight, AtATenthOfASecondAFlashLastsOneFrame) {
    HeadlessHost host(0.1);
    host.StepFrame();
    auto& obj = SceneObject::Create("Flash");
    auto& light = obj.AddComponent<Light2D>();
    auto& flash = obj.AddComponent<FlashLight>();
    // Lit at once for the frame being made; that frame's 0.1 s passes the 0.06 s of a flash.
    EXPECT_TRUE(light.Enabled());
    EXPECT_FLOAT_EQ(flash.time, 0.1f);
    host.StepFrame();
    EXPECT_FALSE(light.Enabled());
    // A rest lasts at most 0.3 s, so half a second is enough to meet the next flash.
    EXPECT_TRUE(host.RunUntil([&] { return light.Enabled(); }, 0.5))
        << "the next flash after its rest";
    host.StepFrame();
    EXPECT_FALSE(light.Enabled());
}

// The flash time grows by 1/60 s a frame: 0.017, 0.033, 0.05, 0.067. The fourth value is the first
// past 0.06, so the light is still on in that frame and goes off in the next.
TEST(FlashLight, AtSixtyFramesASecondAFlashLastsFourFrames) {
    HeadlessHost host(1.0 / 60);
    host.StepFrame();
    auto& obj = SceneObject::Create("Flash");
    auto& light = obj.AddComponent<Light2D>();
    obj.AddComponent<FlashLight>();
    int lit = 0;  // frames made with the light on
    // The cap of 100 ends the loop if the light never goes off.
    while (light.Enabled() && lit < 100) {
        ++lit;
        host.StepFrame();
    }
    EXPECT_EQ(lit, 4);
}

// Over many flashes: x a whole number from -8 to 7 (never 8), y within [-5, 5], z 0, colours in
// range with the flasher's alpha, and rests of at most 0.3 s.
TEST(FlashLight, FlashesStayWithinTheirBounds) {
    HeadlessHost host(0.02);
    Random::InitState(7);
    auto& a = SceneObject::Create("Light");
    auto& light = a.AddComponent<Light2D>();
    a.AddComponent<FlashLight>();
    auto& b = SceneObject::Create("Sprite");
    auto& sprite = b.AddComponent<SpriteRenderer>();
    b.AddComponent<FlashLight2>();
    // Both flashers feed the same set and the same y limits, so the bounds hold for the pair
    // together.
    std::set<int> xs;
    float minY = 10, maxY = -10;
    int longestDark = 0, dark = 0;
    for (int frame = 0; frame < 20000; ++frame) {
        host.StepFrame();
        for (SceneObject* o : {&a, &b}) {
            Vector3 p = o->transform.LocalPosition();
            ASSERT_EQ(p.x, std::floor(p.x));
            xs.insert(static_cast<int>(p.x));
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
            ASSERT_EQ(p.z, 0);
        }
        ASSERT_EQ(light.GetColor().a, 1);
        ASSERT_EQ(sprite.GetColor().a, 0.65f);
        for (float c : {light.GetColor().r, light.GetColor().g, sprite.GetColor().b})
            ASSERT_TRUE(c >= 0 && c <= 1);
        // Counts dark frames in a row; a lit frame sets the run back to 0.
        dark = light.Enabled() ? 0 : dark + 1;
        longestDark = std::max(longestDark, dark);
    }
    EXPECT_EQ(*xs.begin(), -8);
    EXPECT_EQ(*xs.rbegin(), 7);
    // The set is sorted and holds no duplicates, so ends of -8 and 7 with 16 members mean that
    // every whole number between was drawn.
    EXPECT_EQ(xs.size(), 16u);
    EXPECT_GE(minY, -5);
    EXPECT_LE(maxY, 5);
    // Coming close to both ends shows that the whole y range is used, not just a part inside it.
    EXPECT_LT(minY, -4.9f);
    EXPECT_GT(maxY, 4.9f);
    EXPECT_LE(longestDark, 16) << "0.3 s of rest is 15 frames, plus the frame that switches off";
}

TEST(FlashLight, DisablingAndEnablingInOneFrameLeavesOneSequence) {
    HeadlessHost host(0.01);
    auto& obj = SceneObject::Create("Flash");
    obj.AddComponent<Light2D>();
    auto& flash = obj.AddComponent<FlashLight>();
    host.StepFrames(3);
    // The baseline is taken with one sequence running. Turning first the component and then its
    // object off and on must each time replace that sequence, not add another.
    size_t running = Routines::RunningCount();
    EXPECT_GT(flash.time, 0);
    flash.SetEnabled(false);
    EXPECT_EQ(flash.time, 0);
    flash.SetEnabled(true);
    obj.SetActive(false);
    obj.SetActive(true);
    host.StepFrame();
    EXPECT_EQ(Routines::RunningCount(), running);
    obj.SetActive(false);
    // The count is read after a frame, once the sequence of the inactive object has ended.
    host.StepFrame();
    EXPECT_EQ(Routines::RunningCount(), running - 1);
}

TEST(BallMover, ScrollsAlongItsOwnAxisAndWrapsAtTheRightEdge) {
    HeadlessHost host(0.1);
    struct Case {
        float startX, rotation;
        // A frame moves the object 0.3 along its own x axis. From 9.5 it comes out at -9.4 instead
        // of 9.8, and turned by 90 degrees it climbs from y 2 to 2.3.
        Vector3 end;
    } cases[] = {{9.5f, 0, {-9.4f, 2, 0}}, {0, 0, {0.3f, 2, 0}}, {0, 90, {0, 2.3f, 0}}};
    for (auto c : cases) {
        auto& obj = SceneObject::Create("Decoration");
        obj.transform.SetPosition({c.startX, 2, 0});
        obj.transform.SetRotationZ(c.rotation);
        obj.AddComponent<BallMover>();
        host.StepFrame();
        EXPECT_NEAR(obj.transform.Position().x, c.end.x, 1e-4) << c.startX << " " << c.rotation;
        EXPECT_NEAR(obj.transform.Position().y, c.end.y, 1e-4) << c.startX << " " << c.rotation;
        SceneObject::Destroy(&obj);
    }
}
