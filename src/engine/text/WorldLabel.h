#pragma once
// A text label placed in the world on its object's transform. Its box has its own width and
// height in world units, placed around the transform's position by the pivot; font size and
// character offsets are in world units too. Drawn among sprites by sorting layer and order.
#include <string>

#include "engine/core/Component.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderKind.h"
#include "engine/text/TextLabel.h"

namespace engine {

class WorldLabel : public Component, public TextLabel {
public:
    static constexpr float kDefaultFontSize = 0.5f;

    WorldLabel() : Component(RenderKind::kWorldLabel), TextLabel(kDefaultFontSize) {}
    explicit WorldLabel(std::string text)
        : Component(RenderKind::kWorldLabel), TextLabel(kDefaultFontSize) {
        SetText(std::move(text));
    }

    Color GetColor() const override { return color_; }
    void SetColor(Color c) override { color_ = c; }

    // Box size in world units (before the transform's scale).
    float Width() const { return width_; }
    float Height() const { return height_; }
    void SetSize(float width, float height);
    // Where the transform's position sits in the box: (0, 0) lower-left, (0.5, 0.5) centre.
    Vector2 Pivot() const { return pivot_; }
    void SetPivot(Vector2 pivot) { pivot_ = pivot; }
    // The box in the object's local space (x, y: lower-left corner).
    Rect LocalRect() const { return {-width_ * pivot_.x, -height_ * pivot_.y, width_, height_}; }

    // Draw order among world graphics, as for sprites.
    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

private:
    Color color_ = Color::White();
    float width_ = 4, height_ = 1;
    Vector2 pivot_{0.5f, 0.5f};
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

}  // namespace engine
