#pragma once
// An object that turns forever about z once it starts: `degree` degrees in `duration` seconds at
// an even speed, through the whole angle (360 is a full turn), each turn starting again from the
// rotation the object had when it started. The turn is killed, not completed, with the object.
// Base of the stage's disco lights and plain rotations.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

class EndlessRotation : public engine::Component {
public:
    // Seconds of one turn and the z rotation it turns to.
    float duration = 1;
    float degree = 360;
    // The running turn; owned.
    engine::Tween tween;

protected:
    void Start() override;
    void OnDestroy() override;
};
