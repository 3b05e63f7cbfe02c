#pragma once
// Base of everything drawn on the UI canvas (images, labels): a colour and whether it takes pointer
// hits. The colour's alpha multiplies with every CanvasGroup above it.
//
// Besides its designed colour a graphic carries a tint that selectable controls (Button) own: the
// drawn colour is colour x tint, so a button tinting its target never rewrites the colour that
// scene code set.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RenderKind.h"

namespace engine {

class RectTransform;

class Graphic : public Component {
public:
    Graphic() : Component(RenderKind::kGraphic) {}
    Color GetColor() const { return color_; }
    virtual void SetColor(Color c) { color_ = c; }
    // Whether pointer hit-testing considers this graphic.
    bool RaycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool v) { raycastTarget_ = v; }

    // The control tint multiplied into the drawn colour (white: none).
    Color Tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    // Colour as drawn before canvas-group alpha: colour x tint.
    Color DrawColor() const { return color_ * tint_; }

    // The layout rectangle on the same object, or nullptr (then the graphic has no area).
    RectTransform* GetRectTransform() const;

protected:
    explicit Graphic(std::uint8_t renderKind) : Component(renderKind) {}
    Color color_ = Color::White();
    Color tint_ = Color::White();
    bool raycastTarget_ = true;
};

}  // namespace engine
