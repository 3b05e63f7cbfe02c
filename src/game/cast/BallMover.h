#pragma once
// Scrolls a decoration along its own x axis at 3 units a second; once its world x reaches 9.6 it
// steps back 19.2, so it runs from -9.6 to 9.6 and comes in again at the left edge.
#include "engine/core/Component.h"

class BallMover : public engine::Component {
public:
    static constexpr float kSpeed = 3;
    static constexpr float kRightEdge = 9.6f;
    static constexpr float kWrap = 19.2f;

protected:
    void Update() override;
};
