#pragma once
// A sprite that flashes (see FlashSequence): on and off through its enabled flag, each frame of a
// flash in a new colour at alpha 0.65.
#include "engine/render/SpriteRenderer.h"
#include "game/cast/FlashSequence.h"

class FlashLight2 : public FlashSequence {
public:
    static constexpr float kAlpha = 0.65f;
    // The flashing sprite; the one on this object when left empty.
    engine::SpriteRenderer* renderer = nullptr;

protected:
    void SetLit(bool lit) override;
    void Paint(float r, float g, float b) override;
    void SetLevel(float level) override;
};
