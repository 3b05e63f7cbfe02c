#pragma once
// Keeps a world-space layer (the playfield) fixed on the screen while the camera moves and zooms:
// the layer takes the camera's position and a scale of its orthographic size over 5.
#include "engine/core/Component.h"

class PlayfieldFollower : public engine::Component {
public:
    static constexpr float kRestSize = 5;

protected:
    void LateUpdate() override;
};
