#pragma once
// A text label on the UI canvas: a Graphic (colour, raycast target) whose box is the
// RectTransform on the same object. Font size and offsets are in canvas units.
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/text/TextLabel.h"

namespace engine {

class UILabel : public Graphic, public TextLabel {
public:
    static constexpr float kDefaultFontSize = 36;

    UILabel() : Graphic(RenderKind::kUILabel), TextLabel(kDefaultFontSize) {}
    explicit UILabel(std::string text)
        : Graphic(RenderKind::kUILabel), TextLabel(kDefaultFontSize) {
        SetText(std::move(text));
    }

    // The colour is the Graphic's colour, so UI tinting and fading reach the text.
    Color GetColor() const override { return Graphic::GetColor(); }
    void SetColor(Color c) override { Graphic::SetColor(c); }

    // The box the text is laid out in (nullptr when the object has no RectTransform).
    RectTransform* GetRectTransform() const { return GetComponent<RectTransform>(); }
};

}  // namespace engine
