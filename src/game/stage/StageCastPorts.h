#pragma once
// What the stage flow asks of the cast, the stage's lights and its animations, as narrow
// interfaces: the flow drives whatever figures the scene builds (the stand-in set, or the cast's
// own components through adapters), and tests record the calls.
#include <string>

namespace engine {
class SceneObject;
}

// A pulse source with a tempo.
class IBeatSource {
public:
    virtual ~IBeatSource() = default;
    virtual void ChangeBpm(float bpm) = 0;
};

// A figure that pulses with a source: paused (still at its base scale) or following the normal
// or the high-speed source.
class IBeatFollower {
public:
    virtual ~IBeatFollower() = default;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void HighSpeed() = 0;
    virtual void NormalSpeed() = 0;
    virtual bool IsPaused() const = 0;
};

// A figure played by named clip sequences.
class IClipActor {
public:
    virtual ~IClipActor() = default;
    virtual engine::SceneObject& Object() = 0;
    // Plays `sequence` from its start.
    virtual void Play(const std::string& sequence) = 0;
    // Shows the first frame of `sequence` and holds it.
    virtual void StopOn(const std::string& sequence) = 0;
    virtual void SetDrawingOrder(int order) = 0;
    // The sequence played or shown last.
    virtual std::string CurrentSequence() const = 0;
};

// A dancer: poses on hits and misses, a long pose for the finale.
class IDancer {
public:
    virtual ~IDancer() = default;
    virtual engine::SceneObject& Object() = 0;
    virtual void Play(const std::string& sequence) = 0;
    virtual void ActionSuccess() = 0;
    virtual void ActionFail() = 0;
    virtual void ActionLongStart() = 0;
};

// The figures that join the scene as the score grows.
class IActorRegistry {
public:
    virtual ~IActorRegistry() = default;
    virtual void HideAll() = 0;
    virtual void OnChangeScore(const std::string& scoreText) = 0;
};

// A disco light that fades in when shown.
class IDiscoLights {
public:
    virtual ~IDiscoLights() = default;
    virtual engine::SceneObject& Object() = 0;
    virtual void ShowLights() = 0;
};

// An animation that is enabled and played once the cave opens.
class IStageAnimation {
public:
    virtual ~IStageAnimation() = default;
    virtual void EnableAndPlay() = 0;
};
