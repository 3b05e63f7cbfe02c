#pragma once
// An invisible pulse source: its own object's local scale runs an endless squash, stretch and
// return loop, one loop per beat. Figures follow it through BeatSelf, so any number of them share
// one loop. The loop lasts 0.65 s at the base tempo of 92.3 BPM; other tempos scale its speed.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/Sequence.h"

class BeatManager : public engine::Component {
public:
    // Seconds of each step at the base tempo.
    static constexpr float pressTime = 0.2f;
    static constexpr float extendTime = 0.1f;
    static constexpr float returnTime = 0.05f;
    static constexpr float waitTime = 0.3f;
    // The tempo at which one loop is one beat with a time scale of 1.
    static constexpr float defaultBpm = 92.3f;

    // Current tempo; set it before the object starts, then through ChangeBpm.
    float bpm = defaultBpm;
    // The squashed scale (first step) and the stretched one (second step).
    engine::Vector3 pressScale{1.06f, 0.94f, 1};
    engine::Vector3 extendScale{0.96f, 1.04f, 1};
    // The running loop (empty until the object starts).
    engine::Sequence sequence;

    // Stores the tempo and sets the loop's speed to bpm / 92.3 (0 holds the pulse still).
    void ChangeBpm(float newBpm);
    // Holds the loop where it is.
    void Pause();
    // Restarts a paused or finished loop from its squash step; a playing loop is left alone.
    void Resume();

protected:
    void Start() override;
    void OnDestroy() override;
};
