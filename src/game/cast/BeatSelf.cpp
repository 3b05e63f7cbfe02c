/*
 * Copies a shared beat manager's pulse onto its own object, multiplied by its resting scale, and
 * can swap between two such sources.
 */
#include "game/cast/BeatSelf.h"

#include "game/cast/BeatManager.h"

void BeatSelf::Start() {
    LatchDefault();
}

void BeatSelf::LatchDefault() {
    // Latched once, so a HighSpeed call before Start cannot make the fast manager the default.
    if (defaultLatched_) return;
    defaultBeatManager = beatManager;
    defaultLatched_ = true;
}

void BeatSelf::LateUpdate() {
    if (isPaused || !beatManager) return;
    // A pulse of 1.06 by 0.94 on a resting scale of 2 gives 2.12 by 1.88; z does not pulse.
    engine::Vector3 s = beatManager->GetTransform().LocalScale();
    GetTransform().SetLocalScale({s.x * originScale.x, s.y * originScale.y, originScale.z});
}

void BeatSelf::Pause() {
    isPaused = true;
    // Without this the figure would freeze in mid-squash.
    GetTransform().SetLocalScale(originScale);
}

void BeatSelf::Resume() {
    isPaused = false;
}

void BeatSelf::HighSpeed() {
    LatchDefault();
    beatManager = highSpeedManager;
}

void BeatSelf::NormalSpeed() {
    LatchDefault();
    beatManager = defaultBeatManager;
}
