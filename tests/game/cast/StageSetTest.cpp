/*
 * Builds the stage set as a scene and checks the handles it returns, then plays the cast-test
 * scene with real clip files and looks for clip errors. The first test covers wiring: which
 * objects exist, which beat source each group follows and what is off at the start. The second
 * depends on order, since the clip loader and the log capture must be in place before the scene
 * loads.
 */
#include "game/cast/StageSet.h"

#include <gtest/gtest.h>

#include "engine/clip/ClipPlayer.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/cast/ActorManager.h"
#include "game/cast/BeatManager.h"
#include "game/cast/BeatSelf.h"
#include "game/cast/CastTestScene.h"
#include "game/cast/Dancer.h"
#include "game/cast/DiscoLights.h"
#include "game/cast/DiscoLights2.h"
#include "game/cast/FlashLight.h"
#include "platform/services/ClipFileLoader.h"

using namespace engine;

// What the stage flow relies on: every handle there, ordinary light, the disco and the goddess
// off, the dancers following the dancers' sources and the crowd its own.
TEST(StageSet, BuildsEveryHandleTheStageFlowDrives) {
    HeadlessHost host;
    // Filled by the scene's builder, which captures it by reference and runs while the scene
    // loads.
    StageSet set;
    SceneManager::RegisterScene("MainScene", [&](Scene& scene) { set = BuildStageSet(scene); });
    SceneManager::LoadSceneNow("MainScene");
    host.StepFrame();
    // The handles have different types, so they are compared as plain addresses in one list.
    for (const void* handle : std::initializer_list<const void*>{
             set.root, set.camera, set.beatManager, set.highSpeedBeatManager,
             set.audienceBeatManager, set.audienceHighBeatManager, set.amaterasu, set.amaterasuBeat,
             set.grotlen, set.shiningGrotlen, set.audience, set.audienceBeat, set.audienceRenderer,
             set.actorManager, set.mirrorBallGenerator, set.decoration, set.globalLight,
             set.caveDarkLight, set.discoBeams})
        EXPECT_NE(handle, nullptr);
    // These sizes must hold before going on, because the loop below indexes both lists from 0 to
    // 3.
    ASSERT_EQ(set.dancers.size(), 4u);
    ASSERT_EQ(set.dancersBeat.size(), 4u);
    EXPECT_GE(set.grotlenLights.size(), 2u);
    // Lights and their animations must match in number.
    EXPECT_EQ(set.grotlenLightAnimes.size(), set.grotlenLights.size());
    EXPECT_FALSE(set.tarais.empty());
    EXPECT_FALSE(set.normalLights.empty());
    EXPECT_FALSE(set.discoLights.empty());
    EXPECT_FALSE(set.flashLights.empty());
    EXPECT_EQ(set.actorManager->actors.size(), 6u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(set.dancers[i]->beatSelf, set.dancersBeat[i]);
        EXPECT_EQ(set.dancersBeat[i]->beatManager, set.beatManager);
        EXPECT_EQ(set.dancersBeat[i]->highSpeedManager, set.highSpeedBeatManager);
    }
    EXPECT_EQ(set.audienceBeat->beatManager, set.audienceBeatManager);
    EXPECT_EQ(set.audienceBeat->highSpeedManager, set.audienceHighBeatManager);
    // The fast sources are multiples of the set's tempo: five times for the dancers, but only
    // twice for the crowd.
    EXPECT_EQ(set.highSpeedBeatManager->bpm, kStageSetBpm * 5);
    EXPECT_EQ(set.audienceHighBeatManager->bpm, kStageSetBpm * 2);
    EXPECT_FLOAT_EQ(set.globalLight->Intensity(), 0.4f);
    EXPECT_FALSE(set.amaterasu->Owner().ActiveSelf());
    EXPECT_FALSE(set.caveDarkLight->Owner().ActiveSelf());
    EXPECT_FALSE(set.mirrorBallGenerator->ActiveSelf());
    for (DiscoLights2* d : set.discoLights) EXPECT_FALSE(d->Owner().ActiveSelf());
    for (SpriteRenderer* f : set.flashLights) EXPECT_FALSE(f->Owner().ActiveSelf());
    EXPECT_FALSE(set.discoBeams->Owner().ActiveSelf());
}

// Every clip and sequence the set and the cast-test scene play is in the art: no "clip:" line.
TEST(StageSet, EveryClipAndSequenceItPlaysIsInTheArt) {
    HeadlessHost host;
    platform::ClipFileLoader::Install();
    // Capture begins before the scene is registered and loaded, so messages logged while it is
    // being built are included.
    Log::StartCapture();
    CastTestScene::Register(1);
    SceneManager::LoadSceneNow(CastTestScene::kName);
    // Three seconds of play let sequences that start after loading report a problem too.
    host.AdvanceSeconds(3);
    // The lines are taken out before the capture is stopped.
    std::vector<std::string> lines = Log::Captured();
    Log::StopCapture();
    for (const std::string& line : lines) EXPECT_EQ(line.find("clip:"), std::string::npos) << line;
    // Passing true takes in inactive children, which matters because parts of the set start
    // switched off. The log covers what was played; this covers whether each player has its clip.
    for (auto* clip : SceneManager::ActiveScene()
                          .FindRoot("Stage Set")
                          ->GetComponentsInChildren<ClipPlayer>(true))
        EXPECT_TRUE(clip->IsLoaded()) << clip->Owner().Name();
}
