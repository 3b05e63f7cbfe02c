#pragma once
// Where the stage set's pictures and clips are and where they stand: one table, so the layout of
// the stage reads in one place. Paths are relative to the asset folder; places are world units
// (the camera shows x -8.9 to 8.9, y -5 to 5; a figure's place is its feet), orders are within the
// set's sorting layer, back to front.
#include "engine/core/Math.h"

namespace stageart {

using engine::Color;
using engine::Vector3;

inline constexpr Color kSky{0.11f, 0.09f, 0.22f, 1};
// Stage pictures: 1920 pixels are the 17.8 units of the view.
inline constexpr float kStagePixelsPerUnit = 108;

struct Picture {
    const char* path;
    Vector3 place;
    int order;
};

inline constexpr Picture kBackdrop{"stage/backdrop.svg", {0, 0, 0}, -100};
// The cave mouth in the backdrop; the glow and the shafts shine from it, the door closes it.
inline constexpr Vector3 kCaveMouth{-0.25f, 2.0f, 0};
inline constexpr Picture kGlow{"stage/glow.svg", {-0.25f, 2.0f, 0}, -60};
inline constexpr const char* kShaftClips[2] = {"light_shaft1", "light_shaft2"};
inline constexpr Vector3 kShaftPlaces[2] = {{-0.55f, 0.9f, 0}, {0.05f, 0.9f, 0}};
inline constexpr float kShaftRotations[2] = {22, -22};
inline constexpr int kShaftOrder = -55;
inline constexpr Picture kDoor{"stage/door.svg", {-0.25f, 1.95f, 0}, 2};

inline constexpr const char* kGoddessClip = "amaterasu";
inline constexpr Vector3 kGoddessPlace{-0.11f, 0.91f, 0};
inline constexpr int kGoddessOrder = 1;

inline constexpr Picture kStage{"stage/stage.svg", {0, -2.5f, 0}, 3};
// Props on and around the stage: tubs under the outer dancers, sacred trees by the cave.
inline constexpr Picture kProps[4] = {{"stage/tarai.svg", {-5.1f, -2.35f, 0}, 5},
                                      {"stage/tarai.svg", {5.1f, -2.35f, 0}, 5},
                                      {"stage/sakaki.svg", {-2.4f, -0.3f, 0}, 4},
                                      {"stage/sakaki.svg", {2.0f, -0.3f, 0}, 4}};
inline constexpr const char* kBonfireClip = "bonfire";
inline constexpr Vector3 kBonfirePlaces[2] = {{-7.6f, -1.7f, 0}, {7.6f, -1.7f, 0}};
inline constexpr Vector3 kBonfireScale{1.4f, 1.4f, 1};
inline constexpr int kBonfireOrder = 6;

inline constexpr const char* kDancerClips[4] = {"dancer1", "dancer2", "dancer3", "dancer4"};
inline constexpr Vector3 kDancerPlaces[4] = {
    {-5.1f, -2.05f, 0}, {-1.9f, -2.6f, 0}, {1.9f, -2.6f, 0}, {5.1f, -2.05f, 0}};
inline constexpr Vector3 kDancerScale{2, 2, 1};
inline constexpr int kDancerLongPoses[4] = {6, 6, 6, 6};
inline constexpr int kDancerOrder = 10;

// The crowd stands on the bottom edge of the view (its picture's pivot is its bottom edge), so its
// pulse squashes it towards the edge.
inline constexpr Picture kCrowd{"stage/crowd.svg", {0, -5.0f, 0}, 40};
inline constexpr engine::Vector2 kCrowdPivot{0.5f, 0};

struct ActorArt {
    const char* clip;
    const char* sequence;
    Vector3 place;
    float scale;
    int needScore;
};
// Joining one by one as the score grows: two on the ground beside the stage, four behind it.
inline constexpr ActorArt kActors[6] = {
    {"actor_drummer", "age", {-7.3f, -2.9f, 0}, 2, 3000},
    {"actor_rooster", "age", {7.2f, -2.9f, 0}, 2, 8000},
    {"actor_scooter", "hand_front", {-3.6f, -1.25f, 0}, 1.6f, 14000},
    {"actor_skater", "age", {3.6f, -1.25f, 0}, 1.6f, 20000},
    {"actor_strongman", "age", {-6.3f, -1.1f, 0}, 1.6f, 26000},
    {"actor_elder", "stand_wait", {6.3f, -1.1f, 0}, 1.6f, 31000},
};
inline constexpr int kActorOrder = 20;

inline constexpr const char* kMirrorBallClip = "mirror_ball";
inline constexpr Vector3 kMirrorBallPlace{1.6f, 5.0f, 0};
inline constexpr Vector3 kMirrorBallScale{1.5f, 1.5f, 1};
inline constexpr int kMirrorBallOrder = 30;
inline constexpr Picture kDecoration{"stage/lanterns.svg", {-9.6f, 4.45f, 0}, 35};

inline constexpr Color kStageLightColor{1, 0.9f, 0.75f, 1};
inline constexpr Vector3 kStageLightPlaces[3] = {{-6, 6, 0}, {0, 6.5f, 0}, {6, 6, 0}};
inline constexpr float kStageLightRotations[3] = {160, 180, 200};

inline constexpr const char* kDiscoSprite = "cast/disco_light.svg";
inline constexpr float kDiscoPixelsPerUnit = 130;
inline constexpr Vector3 kDiscoSpritePlaces[2] = {{-4.8f, 2.6f, 0}, {4.8f, 2.6f, 0}};
inline constexpr int kDiscoOrder = 50;
inline constexpr Vector3 kBeamsPlace{1.6f, 3.6f, 0};
inline constexpr Color kBeamColors[3] = {
    {1, 0.25f, 0.75f, 1}, {0.25f, 0.8f, 1, 1}, {1, 0.9f, 0.25f, 1}};
inline constexpr const char* kFlashSprite = "cast/flash.svg";
inline constexpr int kFlashOrder = 55;

}  // namespace stageart
