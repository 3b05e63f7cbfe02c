/*
 * Each action plays a clip sequence, records its name and sets the pulse to match. The recorded
 * name is what keeps the next random draw from repeating it.
 */
#include "game/cast/Dancer.h"

#include "engine/clip/ClipPlayer.h"
#include "engine/core/Random.h"
#include "game/cast/BeatSelf.h"

void Dancer::Start() {
    Beat();
}

BeatSelf* Dancer::Beat() {
    // Looked up on first need, since an action may come before Start.
    if (!beatSelf) beatSelf = GetComponent<BeatSelf>();
    return beatSelf;
}

std::string Dancer::DrawOtherThanCurrent(const char* prefix, int count) const {
    std::string name;
    // Needs a count of at least 2, or the loop might not end: after "fail1" just "fail2" can stop
    // it.
    do {
        name = prefix + std::to_string(engine::Random::Range(1, count + 1));
    } while (name == currentPose);
    return name;
}

void Dancer::PlayPose(const std::string& name) {
    if (swfController) swfController->Play(name);
    currentPose = name;
}

void Dancer::ActionSuccess() {
    if (BeatSelf* beat = Beat()) beat->NormalSpeed();
    PlayPose(DrawOtherThanCurrent("pose", kPoseCount));
    if (BeatSelf* beat = Beat()) beat->Resume();
}

void Dancer::ActionFail() {
    PlayPose(DrawOtherThanCurrent("fail", kFailCount));
    if (BeatSelf* beat = Beat()) {
        beat->NormalSpeed();
        beat->Pause();
    }
}

void Dancer::ActionLongStart() {
    PlayPose("pose" + std::to_string(longTapPose));
    if (BeatSelf* beat = Beat()) {
        beat->Resume();
        beat->HighSpeed();
    }
}
