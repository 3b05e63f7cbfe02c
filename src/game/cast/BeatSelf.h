#pragma once
// Makes a figure pulse with a BeatManager: every frame, after the tweens have moved, the source's
// x and y scale multiply the figure's base scale (its depth scale is never pulsed). Paused, the
// figure stands at its base scale. It follows either its normal or its high-speed source.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class BeatManager;

class BeatSelf : public engine::Component {
public:
    // The figure's base scale.
    engine::Vector3 originScale{1, 1, 1};
    // The source followed now; the source of high-speed mode.
    BeatManager* beatManager = nullptr;
    BeatManager* highSpeedManager = nullptr;
    // The normal source: what beatManager was when the figure started (or was first switched).
    BeatManager* defaultBeatManager = nullptr;
    bool isPaused = false;

    // Stops following and puts the figure back to its base scale at once.
    void Pause();
    // Follows the source again from the next frame, in whatever phase it is.
    void Resume();
    // Follows the high-speed source from now on.
    void HighSpeed();
    // Follows the normal source from now on.
    void NormalSpeed();

protected:
    void Start() override;
    void LateUpdate() override;

private:
    // Remembers the normal source once; switches may come before the figure's first frame.
    void LatchDefault();
    bool defaultLatched_ = false;
};
