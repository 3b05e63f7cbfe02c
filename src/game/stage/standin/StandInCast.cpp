/*
 * Simple moving substitutes for the stage cast, driven by code instead of drawn animation. A beat
 * source pulses its own scale, and followers copy that pulse onto theirs. A dancer combines a
 * clip, which moves the body by sequence name, with a follower, whose pace and pause it sets by
 * how the player does.
 */
#include "game/stage/standin/StandInCast.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Light2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

using namespace engine;

namespace {
constexpr double kTwoPi = 6.283185307179586;
}

void StandInBeatSource::Update() {
    // Phase is the fraction of a beat: at 120 bpm it gains 2 per second, and the floor below keeps
    // it under 1.
    phase_ += Time::DeltaTime() * bpm_ / 60.0;
    phase_ -= std::floor(phase_);
    // Rounds the pulse to steps of 0.01 between -0.05 and 0.05. At phase 0.25 it is 0.05, giving a
    // scale of 1.05 by 0.95.
    const float s = std::round(static_cast<float>(std::sin(phase_ * kTwoPi)) * 5.0f) / 100.0f;
    GetTransform().SetLocalScale({1 + s, 1 - s, 1});
}

void StandInBeatFollower::Pause() {
    paused_ = true;
    GetTransform().SetLocalScale(originScale);
}

// Runs after the sources' Update, so it uses this frame's pulse. Without a high-speed source it
// falls back to the normal one.
void StandInBeatFollower::LateUpdate() {
    StandInBeatSource* source = useHigh_ && high ? high : normal;
    if (paused_ || !source) return;
    const Vector3 s = source->GetTransform().LocalScale();
    GetTransform().SetLocalScale({s.x * originScale.x, s.y * originScale.y, originScale.z});
}

void StandInClip::Play(const std::string& sequence) {
    sequence_ = sequence;
    playing_ = true;
    time_ = 0;
}

void StandInClip::StopOn(const std::string& sequence) {
    sequence_ = sequence;
    playing_ = false;
    time_ = 0;
    if (body) body->GetTransform().SetLocalPosition({0, 0, 0});
}

void StandInClip::SetDrawingOrder(int order) {
    if (body) body->SetSortingOrder(order);
}

// The offset and turn start from zero each frame, so a sequence not named here rests in place.
void StandInClip::Update() {
    if (!playing_ || !body) return;
    time_ += Time::DeltaTime();
    const float t = static_cast<float>(time_);
    Vector3 offset{0, 0, 0};
    float turn = 0;
    if (sequence_.rfind("walk", 0) == 0) {
        offset.y = std::abs(std::sin(t * 9.0f)) * 0.12f;
    } else if (sequence_ == "cry") {
        offset.x = std::sin(t * 40.0f) * 0.03f;
    } else if (sequence_ == "dance") {
        turn = std::sin(t * 6.0f) * 8.0f;
        offset.y = std::abs(std::sin(t * 6.0f)) * 0.08f;
    } else if (sequence_.rfind("pose", 0) == 0) {
        // Poses hop and face left or right: no turned pictures, which cost the renderer most.
        offset.y = std::abs(std::sin(t * 6.0f)) * 0.1f;
        // The last character is a digit whose code has the digit's own parity: pose2 is flipped,
        // pose3 is not.
        body->SetFlipX(sequence_.back() % 2 == 0);
    } else if (sequence_.rfind("fail", 0) == 0) {
        offset.y = -0.08f;
    }
    body->GetTransform().SetLocalPosition(offset);
    body->GetTransform().SetLocalRotationZ(turn);
}

void StandInDancer::Play(const std::string& sequence) {
    currentPose_ = sequence;
    if (sequence == "stop")
        clip->StopOn(sequence);
    else
        clip->Play(sequence);
}

void StandInDancer::ActionSuccess() {
    beat->NormalSpeed();
    std::string pose;
    // Draws again until the pose differs from the current one, so each success shows a change.
    do pose = "pose" + std::to_string(Random::Range(1, 6));
    while (pose == currentPose_);
    Play(pose);
    beat->Resume();
}

void StandInDancer::ActionFail() {
    std::string pose;
    do pose = "fail" + std::to_string(Random::Range(1, 3));
    while (pose == currentPose_);
    Play(pose);
    beat->NormalSpeed();
    // Pausing also puts back the follower's own scale, so a failed dancer does not freeze in
    // mid-pulse.
    beat->Pause();
}

void StandInDancer::ActionLongStart() {
    Play("pose" + std::to_string(longTapPose));
    beat->Resume();
    beat->HighSpeed();
}

void StandInDiscoLights::ShowLights() {
    Owner().SetActive(true);
    if (!light) return;
    // Starts from dark, so the light rises to its set intensity over 1 s.
    light->SetIntensity(0);
    Light2D* l = light;
    Tweens::To([l] { return l->Intensity(); }, [l](float v) { l->SetIntensity(v); }, intensity, 1).SetLink(*l);
}

void StandInDiscoLights::Update() {
    GetTransform().SetLocalRotationZ(GetTransform().LocalRotationZ() + degreesPerSecond * Time::DeltaTime());
}

void StandInShaftAnimation::EnableAndPlay() {
    // The rest angle is taken only on the first start; a restart in mid-swing would otherwise take
    // the tilted angle as the new centre.
    if (!playing_) rest_ = GetTransform().LocalRotationZ();
    playing_ = true;
    time_ = 0;
}

void StandInShaftAnimation::Update() {
    if (!playing_) return;
    time_ += Time::DeltaTime();
    // Swings up to 6 degrees to either side of rest, one full swing in about 4.2 s.
    GetTransform().SetLocalRotationZ(rest_ + static_cast<float>(std::sin(time_ * 1.5)) * 6.0f);
}
