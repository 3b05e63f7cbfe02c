#pragma once
// Small clips built in code for the player's tests: a torso with a head and an arm.
#include <memory>
#include <string>

#include "engine/clip/ClipData.h"

namespace cliptest {

inline engine::ClipKey Key(int frame, float rotation, engine::Ease ease = engine::Ease::Linear) {
    engine::ClipKey k;
    k.frame = frame;
    k.value.rotation = rotation;
    k.ease = ease;
    return k;
}

inline engine::ClipPart Part(std::string name, int parent, engine::Vector2 position = {}) {
    engine::ClipPart p;
    p.name = std::move(name);
    p.sprite = engine::Sprite::FromFile(p.name + ".svg");
    p.parent = parent;
    p.rest.position = position;
    return p;
}

// Parts in drawing order: arm (behind, child of torso), torso, head (child of torso).
// "wave": 10 frames, the arm turns 0 -> 90 linearly over frames 0..9.
// "still": 1 frame. "three": 3 frames, no tracks.
inline std::shared_ptr<engine::ClipData> Figure(float frameRate = 30) {
    auto clip = std::make_shared<engine::ClipData>();
    clip->name = "figure";
    clip->frameRate = frameRate;
    clip->parts = {Part("arm", 1, {0.5f, 1}), Part("torso", -1, {0, 1}), Part("head", 1, {0, 1})};
    engine::ClipSequence wave{"wave", 10, {}};
    wave.tracks.push_back({0, {Key(0, 0), Key(9, 90)}});
    for (auto& k : wave.tracks[0].keys) k.value.position = clip->parts[0].rest.position;
    clip->sequences = {wave, {"still", 1, {}}, {"three", 3, {}}};
    return clip;
}

}  // namespace cliptest
