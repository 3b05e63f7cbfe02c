#pragma once
// The stage in front of the cave, built in code: backdrop, cave (rock door, glow, light shafts),
// the goddess, four dancers, the crowd, the props, the actors that join with the score, the
// mirror-ball group, the scrolling decoration, the lights and the four pulse sources. The main
// scene and the cast-test scene build it once and drive it through these handles.
//
// As built: ordinary light (global light at 0.4, the stage lights on), the cave closed, the goddess
// switched off behind her door, disco and flash lights off, actors and mirror ball hidden (the
// actor manager hides them when it starts), every pulse at 124 BPM and every follower pulsing.
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Camera;
class ClipPlayer;
class Light2D;
class Scene;
class SceneObject;
class SpriteRenderer;
}  // namespace engine
class ActorManager;
class Audience;
class BeatManager;
class BeatSelf;
class Dancer;
class DiscoLights;
class DiscoLights2;
class FlashLight;
class FlashLight2;

struct StageSet {
    // Every object of the set hangs from this root.
    engine::SceneObject* root = nullptr;
    engine::Camera* camera = nullptr;

    // Pulse sources: the dancers' normal and high-speed ones, the crowd's normal and high-speed
    // ones.
    BeatManager* beatManager = nullptr;
    BeatManager* highSpeedBeatManager = nullptr;
    BeatManager* audienceBeatManager = nullptr;
    BeatManager* audienceHighBeatManager = nullptr;

    // The goddess: her clip, and the pulse follower on her object.
    engine::ClipPlayer* amaterasu = nullptr;
    BeatSelf* amaterasuBeat = nullptr;
    // The cave: the rock door, the glow of the opened cave, its light shafts (at least two) and the
    // shafts' animations (clips that play "shine").
    engine::SceneObject* grotlen = nullptr;
    engine::SpriteRenderer* shiningGrotlen = nullptr;
    std::vector<engine::SpriteRenderer*> grotlenLights;
    std::vector<engine::ClipPlayer*> grotlenLightAnimes;

    // The troupe, left to right, with their clips and pulse followers (same order).
    std::vector<Dancer*> dancers;
    std::vector<engine::ClipPlayer*> dancerClips;
    std::vector<BeatSelf*> dancersBeat;

    // The crowd: its bob, its pulse follower and the sprite the stage tints.
    Audience* audience = nullptr;
    BeatSelf* audienceBeat = nullptr;
    engine::SpriteRenderer* audienceRenderer = nullptr;

    // Stage props shown at the title and in the stages.
    std::vector<engine::SceneObject*> tarais;
    // The actors' registry (it holds the actors and the mirror-ball group).
    ActorManager* actorManager = nullptr;
    engine::SceneObject* mirrorBallGenerator = nullptr;
    // The decoration that scrolls across the top.
    engine::SceneObject* decoration = nullptr;

    // Lights: the scene's global light, the ordinary stage lights, the cave's own light (off).
    engine::Light2D* globalLight = nullptr;
    std::vector<engine::Light2D*> normalLights;
    engine::Light2D* caveDarkLight = nullptr;
    // Disco light: turning light sprites, turning spot-light beams gated by angle, and flashes
    // (sprites and lights). All off until the disco starts.
    std::vector<DiscoLights2*> discoLights;
    DiscoLights* discoBeams = nullptr;
    std::vector<engine::SpriteRenderer*> flashLights;
    std::vector<FlashLight*> flashLights2D;
};

// Builds the stage set in `scene` (its camera included) and returns the handles.
StageSet BuildStageSet(engine::Scene& scene);

// The tempo the set is built with (the second stage's).
inline constexpr float kStageSetBpm = 124;
// The goddess's scale on the stage, and her place when she dances out of the cave.
inline constexpr engine::Vector3 kGoddessScale{2, 2, 1};
