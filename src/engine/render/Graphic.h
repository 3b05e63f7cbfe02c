#pragma once
// Base of everything drawn on the UI canvas (images, labels): a colour and whether it takes pointer
// hits. The colour's alpha multiplies with every CanvasGroup above it.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Graphic : public Component {
public:
    Color GetColor() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    // Whether pointer hit-testing considers this graphic.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

protected:
    Color color_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
