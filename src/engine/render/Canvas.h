#pragma once
// A screen-space UI canvas: its descendants lay out in a reference rectangle (1920x1080 canvas
// units, centred on the canvas object) that is scaled to fit the 16:9 view. Canvases draw above
// the world, lower sorting order first; within a canvas, hierarchy order depth-first.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderKind.h"

namespace engine {

class Canvas : public Component {
public:
    Canvas() : Component(RenderKind::kCanvas) {}
    Vector2 ReferenceResolution() const { return reference_; }
    void SetReferenceResolution(Vector2 r) { reference_ = r; }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // The reference rectangle in the canvas object's local space.
    Rect LocalRect() const {
        return {-reference_.x / 2, -reference_.y / 2, reference_.x, reference_.y};
    }
    // View pixels per canvas unit on a view of that size (fit inside, centred).
    float ScaleFor(float viewWidth, float viewHeight) const;
    // A canvas-local point to view pixels (origin top-left, y down).
    Vector2 CanvasToView(Vector2 canvas, float viewWidth, float viewHeight) const;
    // View pixels (origin top-left, y down) to a canvas-local point.
    Vector2 ViewToCanvas(Vector2 view, float viewWidth, float viewHeight) const;

private:
    Vector2 reference_{1920, 1080};
    int sortingOrder_ = 0;
};

}  // namespace engine
