#pragma once
// Plain stand-ins for the stage's cast until its own figures are plugged in: simple pulses,
// figures that show their current sequence by a little motion, disco beams and light shafts. They
// honour the stage flow's interfaces and nothing more; the cast's own components replace them
// through adapters of the same interfaces.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/stage/StageCastPorts.h"

namespace engine {
class Light2D;
class SpriteRenderer;
}

// Squash and stretch at a tempo: one beat of 0.65 s at 92.3 BPM. The scale moves in steps of a
// hundredth, so a pulsing picture is drawn at a handful of sizes the renderer keeps.
class StandInBeatSource : public engine::Component, public IBeatSource {
public:
    void ChangeBpm(float bpm) override { bpm_ = bpm; }
    float Bpm() const { return bpm_; }

protected:
    void Update() override;

private:
    float bpm_ = 92.3f;
    double phase_ = 0;
};

// Copies a source's pulse onto its figure's base scale.
class StandInBeatFollower : public engine::Component, public IBeatFollower {
public:
    StandInBeatSource* normal = nullptr;
    StandInBeatSource* high = nullptr;
    engine::Vector3 originScale{1, 1, 1};

    void Pause() override;
    void Resume() override { paused_ = false; }
    void HighSpeed() override { useHigh_ = true; }
    void NormalSpeed() override { useHigh_ = false; }
    bool IsPaused() const { return paused_; }
    bool IsHighSpeed() const { return useHigh_; }

protected:
    void LateUpdate() override;

private:
    bool paused_ = false;
    bool useHigh_ = false;
};

// A sprite figure that plays "sequences" as small motions of a child body.
class StandInClip : public engine::Component, public IClipActor {
public:
    engine::SpriteRenderer* body = nullptr;

    engine::SceneObject& Object() override { return Owner(); }
    void Play(const std::string& sequence) override;
    void StopOn(const std::string& sequence) override;
    void SetDrawingOrder(int order) override;
    const std::string& Sequence() const { return sequence_; }
    bool IsPlaying() const { return playing_; }

protected:
    void Update() override;

private:
    std::string sequence_;
    bool playing_ = false;
    double time_ = 0;
};

class StandInDancer : public engine::Component, public IDancer {
public:
    StandInClip* clip = nullptr;
    StandInBeatFollower* beat = nullptr;
    int longTapPose = 3;

    engine::SceneObject& Object() override { return Owner(); }
    void Play(const std::string& sequence) override;
    void ActionSuccess() override;
    void ActionFail() override;
    void ActionLongStart() override;

private:
    std::string currentPose_;
};

// Nobody joins the stand-in stage.
class StandInActors : public engine::Component, public IActorRegistry {
public:
    void HideAll() override {}
    void OnChangeScore(const std::string&) override {}
};

// A coloured spot light that sweeps round and fades in when shown. A light, not a turning
// sprite: the software renderer lights the frame in one pass, while every rotated picture is
// drawn pixel by pixel.
class StandInDiscoLights : public engine::Component, public IDiscoLights {
public:
    engine::Light2D* light = nullptr;
    float intensity = 1.2f;
    float degreesPerSecond = 120;

    engine::SceneObject& Object() override { return Owner(); }
    void ShowLights() override;

protected:
    void Update() override;
};

// A light shaft that sways once played.
class StandInShaftAnimation : public engine::Component, public IStageAnimation {
public:
    void EnableAndPlay() override;
    bool IsPlaying() const { return playing_; }

protected:
    void Update() override;

private:
    bool playing_ = false;
    double time_ = 0;
    float rest_ = 0;
};
