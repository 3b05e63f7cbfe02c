#pragma once
// Where the stage set's pictures and clips are and where they stand: one table, so the layout of
// the stage reads in one place. Paths are relative to the asset folder; places are world units
// (the camera shows x -8.9 to 8.9, y -5 to 5), orders are within the set's sorting layer.
#include "engine/core/Math.h"

namespace stageart {

using engine::Color;
using engine::Vector3;

inline constexpr Color kSky{0.10f, 0.07f, 0.18f, 1};

inline constexpr const char* kBackdrop = "clips/stage/backdrop.svg";
inline constexpr float kBackdropPixelsPerUnit = 100;
inline constexpr int kBackdropOrder = -100;

// The cave mouth; the glow and shafts hang from it.
inline constexpr Vector3 kCavePlace{-0.11f, 1.1f, 0};
inline constexpr const char* kGlow = "clips/stage/cave_glow.svg";
inline constexpr int kGlowOrder = -60;
inline constexpr const char* kShaft = "clips/stage/light_shaft.svg";
inline constexpr const char* kShaftClip = "light_shaft";
inline constexpr Vector3 kShaftPlaces[2] = {{-0.6f, -0.2f, 0}, {0.6f, -0.2f, 0}};
inline constexpr float kShaftRotations[2] = {18, -18};
inline constexpr int kShaftOrder = -55;

inline constexpr const char* kGoddessClip = "amaterasu";
inline constexpr Vector3 kGoddessPlace{-0.11f, 0.91f, 0};
inline constexpr int kGoddessOrder = 1;
inline constexpr const char* kDoorClip = "rock_door";
inline constexpr Vector3 kDoorPlace{-0.11f, 1.17f, 0};
inline constexpr int kDoorOrder = 2;

inline constexpr const char* kTaraiClip = "tarai";
inline constexpr Vector3 kTaraiPlaces[2] = {{-7.3f, -1.9f, 0}, {7.3f, -1.9f, 0}};
inline constexpr int kTaraiOrder = 5;

inline constexpr const char* kDancerClips[4] = {"dancer1", "dancer2", "dancer3", "dancer4"};
inline constexpr Vector3 kDancerPlaces[4] = {
    {-4.6f, -1.6f, 0}, {-1.6f, -1.8f, 0}, {1.6f, -1.8f, 0}, {4.6f, -1.6f, 0}};
inline constexpr Vector3 kDancerScale{2, 2, 1};
inline constexpr int kDancerLongPoses[4] = {6, 6, 6, 6};
inline constexpr int kDancerOrder = 10;

inline constexpr const char* kCrowd = "clips/stage/crowd.svg";
inline constexpr float kCrowdPixelsPerUnit = 100;
inline constexpr Vector3 kCrowdPlace{0, -4.2f, 0};
inline constexpr int kCrowdOrder = 40;

struct ActorArt {
    const char* clip;
    const char* sequence;
    Vector3 place;
    Vector3 scale;
    int needScore;
};
inline constexpr ActorArt kActors[5] = {
    {"actor1", "dance", {-6.4f, 0.2f, 0}, {1, 1, 1}, 3000},
    {"actor2", "dance", {6.4f, 0.2f, 0}, {1, 1, 1}, 8000},
    {"actor3", "dance", {-3.2f, 0.6f, 0}, {1, 1, 1}, 14000},
    {"actor4", "dance", {3.2f, 0.6f, 0}, {1, 1, 1}, 21000},
    {"actor5", "dance", {-7.6f, -3.0f, 0}, {1, 1, 1}, 28000},
};
inline constexpr int kActorOrder = 20;

inline constexpr const char* kMirrorBallClip = "mirror_ball";
inline constexpr Vector3 kMirrorBallPlace{0, 4.1f, 0};
inline constexpr int kMirrorBallOrder = 30;
inline constexpr const char* kDecorationClip = "decoration";
inline constexpr Vector3 kDecorationPlace{-9.6f, 4.6f, 0};
inline constexpr int kDecorationOrder = 35;

inline constexpr Color kStageLightColor{1, 0.92f, 0.78f, 1};
inline constexpr Vector3 kStageLightPlaces[3] = {{-6, 5.5f, 0}, {0, 5.8f, 0}, {6, 5.5f, 0}};
inline constexpr float kStageLightRotations[3] = {155, 180, 205};

inline constexpr const char* kDiscoSprite = "clips/stage/disco_light.svg";
inline constexpr Vector3 kDiscoSpritePlaces[2] = {{-5.5f, 3.8f, 0}, {5.5f, 3.8f, 0}};
inline constexpr int kDiscoOrder = 50;
inline constexpr Color kBeamColors[3] = {
    {1, 0.3f, 0.8f, 1}, {0.3f, 0.8f, 1, 1}, {1, 0.9f, 0.3f, 1}};
inline constexpr const char* kFlashSprite = "clips/stage/flash.svg";
inline constexpr int kFlashOrder = 55;

}  // namespace stageart
