/*
 * Loads the whole cast test scene and watches the stage over time. Each test picks when the disco
 * starts and whether a song plays: without one the score climbs at kScorePerSecond, with one it
 * comes from the play. The tests look up components below the Stage Set root and step a host at 60
 * frames a second, recording when things appear.
 */
#include "game/cast/CastTestScene.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioSystem.h"
#include "engine/clip/ClipPlayer.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/render/Light2D.h"
#include "engine/text/UILabel.h"
#include "game/cast/Actor.h"
#include "game/cast/ColorfulNotesHandler.h"
#include "game/cast/Dancer.h"
#include "game/cast/DiscoLights2.h"
#include "game/cast/FlashLight2.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/SongPlayer.h"

using namespace engine;

namespace {
class CastTestSceneTest : public ::testing::Test {
protected:
    // The host goes before the global input, audio and rhythm settings are reset, so no frame can
    // run while they are being taken down. Resetting the rhythm settings also undoes the hit rate
    // set by the song test.
    void TearDown() override {
        host.reset();
        Input::Uninstall();
        AudioSystem::Reset();
        rhythm::RhythmSettings::Reset();
    }
    void Load(double discoAt, std::optional<int> song = std::nullopt) {
        host = std::make_unique<HeadlessHost>(1.0 / 60);
        Input::Install();
        // The scene is loaded by name, so it has to be registered first, and host and input must
        // be in place before its objects are built.
        CastTestScene::Register(discoAt, song);
        SceneManager::LoadSceneNow(CastTestScene::kName);
        set = SceneManager::ActiveScene().FindRoot("Stage Set");
        ASSERT_NE(set, nullptr);
    }
    template <class T>
    std::vector<T*> All() const {
        // The argument asks for inactive objects too. Hidden actors and lights would otherwise be
        // left out, and a check for unlit lamps would find none to look at.
        return set->GetComponentsInChildren<T>(true);
    }
    std::unique_ptr<HeadlessHost> host;
    SceneObject* set = nullptr;
};
}  // namespace

// Without a song: every dancer in its own pose at every beat, the actors one by one in the order
// of their thresholds, then the mirror ball.
TEST_F(CastTestSceneTest, TheRisingScoreBringsTheActorsInOneByOne) {
    // A disco time of 100 s lies far beyond the nine seconds played, which keeps the disco out of
    // this test.
    Load(100);
    std::vector<Actor*> actors = All<Actor>();
    ASSERT_EQ(actors.size(), 6u);
    SceneObject* ball = set->FindChild("Mirror Ball Generator");
    ASSERT_NE(ball, nullptr);
    // -1 means not seen yet. Only the first frame of each appearance is recorded, and an actor
    // that never shows fails the check for a time above 0.
    std::vector<double> shownAt(actors.size(), -1);
    double ballAt = -1;
    for (int frame = 0; frame < 60 * 9; ++frame) {
        host->StepFrame();
        std::set<std::string> poses;
        // The set drops duplicates, so two dancers sharing a pose would bring it below four.
        for (Dancer* d : All<Dancer>()) poses.insert(d->currentPose);
        ASSERT_EQ(poses.size(), 4u) << "frame " << frame;
        for (size_t i = 0; i < actors.size(); ++i)
            if (shownAt[i] < 0 && actors[i]->isShow) shownAt[i] = host->Now();
        if (ballAt < 0 && ball->ActiveSelf()) ballAt = host->Now();
    }
    for (size_t i = 0; i < actors.size(); ++i) {
        EXPECT_GT(shownAt[i], 0) << i;
        // The score rises steadily, so the threshold divided by the rate gives the expected
        // second; 0.1 s allows six frames.
        EXPECT_NEAR(shownAt[i], actors[i]->needScore / CastTestScene::kScorePerSecond, 0.1) << i;
        if (i > 0) {
            EXPECT_GT(shownAt[i], shownAt[i - 1]);
        }
    }
    // 35000 is the score at which ActorManager first activates the ball, still lowered.
    EXPECT_NEAR(ballAt, 35000 / CastTestScene::kScorePerSecond, 0.1);
}

TEST_F(CastTestSceneTest, TheDiscoStartsAtItsTime) {
    Load(2);
    // True only when every disco light and every flash light is active; a single dark one makes it
    // false.
    auto discoOn = [&] {
        for (DiscoLights2* d : All<DiscoLights2>())
            if (!d->Owner().ActiveSelf()) return false;
        for (FlashLight2* f : All<FlashLight2>())
            if (!f->Owner().ActiveSelf()) return false;
        return true;
    };
    // The checks at 1.9 s and 2.1 s bracket the start at 2 s. The one at 3.2 s comes after the
    // stage light has dimmed and been switched off.
    host->AdvanceSeconds(1.9);
    EXPECT_FALSE(discoOn());
    SceneObject* stageLight = set->FindChild("Lights")->FindChild("Stage Light");
    EXPECT_TRUE(stageLight->ActiveSelf());
    host->AdvanceSeconds(0.2);
    EXPECT_TRUE(discoOn());
    host->AdvanceSeconds(1.1);
    EXPECT_FALSE(stageLight->ActiveSelf()) << "the stage lights go out after dimming";
    Light2D* global = set->FindChild("Lights")->FindChild("Global Light")->GetComponent<Light2D>();
    EXPECT_FLOAT_EQ(global->Intensity(), 0.55f);
}

// With a song the notes are coloured, their hits counted per colour, and the score drives the
// actors.
TEST_F(CastTestSceneTest, WithASongTheNotesAreColouredAndTheScoreBringsActors) {
    // Set before loading so that autoplay has it from the first note; a rate of 1 makes it hit
    // them all.
    rhythm::RhythmSettings::autoplayHitRate = 1.0;
    Load(100, 1);
    auto* colours =
        SceneManager::ActiveScene().FindRoot("Note Colours")->GetComponent<ColorfulNotesHandler>();
    ASSERT_NE(colours, nullptr);
    std::set<std::string> names;
    for (auto& e : colours->randomColors) names.insert(e.name);
    host->AdvanceSeconds(25);
    float hits = 0;
    for (auto& e : colours->randomColors) {
        hits += e.count;
        // The count is a float but the label shows a whole number, 12 and not 12.000000, hence the
        // cast. Colours without a hit are not compared.
        if (e.count > 0) {
            EXPECT_EQ(e.label->Text(), std::to_string(static_cast<int>(e.count)));
        }
    }
    EXPECT_GT(hits, 10);
    auto* player = SceneManager::ActiveScene()
                       .FindRoot("Rhythm")
                       ->GetComponentInChildren<rhythm::SongPlayer>();
    for (auto* view : player->ActiveNotes())
        EXPECT_TRUE(names.count(static_cast<Component*>(view)->Owner().Name()))
            << "a note named after its colour";
    // The first actor in the list has the lowest threshold, so it is the one the song's score must
    // have reached by now.
    EXPECT_TRUE(All<Actor>()[0]->isShow);
}
