#pragma once
// A 2D light that flashes (see FlashSequence): on and off through its enabled flag, each frame of a
// flash in a new opaque colour.
#include "engine/render/Light2D.h"
#include "game/cast/FlashSequence.h"

class FlashLight : public FlashSequence {
public:
    // The flashing light; the one on this object when left empty.
    engine::Light2D* light2D = nullptr;

protected:
    void SetLit(bool lit) override;
    void Paint(float r, float g, float b) override;
    void SetLevel(float level) override;

private:
    float fullIntensity_ = -1;  // the light's own intensity, taken at the first soft flash
};
