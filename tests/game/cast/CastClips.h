#pragma once
// A one-part clip with the sequences the cast plays, built in code: poses, fails, walks and a
// dance, each `frames` long at 10 frames a second.
#include <memory>
#include <string>

#include "engine/clip/ClipData.h"
#include "engine/clip/ClipPlayer.h"
#include "engine/core/SceneObject.h"

namespace casttest {

inline std::shared_ptr<engine::ClipData> CastClip(int frames = 4) {
    auto clip = std::make_shared<engine::ClipData>();
    clip->name = "cast";
    clip->frameRate = 10;
    engine::ClipPart body;
    body.name = "body";
    body.sprite = engine::Sprite::FromFile("body.svg");
    clip->parts = {body};
    for (const char* name : {"stop", "pose1", "pose2", "pose3", "pose4", "pose5", "fail1", "fail2",
                             "walk_left", "dance"})
        clip->sequences.push_back({name, frames, {}});
    return clip;
}

inline engine::ClipPlayer& AddCastClip(engine::SceneObject& object, int frames = 4) {
    auto& clip = object.AddComponent<engine::ClipPlayer>();
    clip.Load(CastClip(frames));
    return clip;
}

}  // namespace casttest
