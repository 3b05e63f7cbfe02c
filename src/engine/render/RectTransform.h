#pragma once
// Layout of a UI object inside its parent's rectangle: anchors (fractions of the parent), pivot,
// size and position relative to the anchors, in canvas units (reference 1920x1080). Rotation and
// scale come from the object's Transform.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};  // pivot position relative to the anchors' reference point
    Vector2 sizeDelta{100, 100};     // size beyond the anchors' span

    // This rectangle in its parent's local space, given the parent's rectangle.
    Rect RectIn(const Rect& parent) const {
        float ax0 = parent.x + parent.width * anchorMin.x, ay0 = parent.y + parent.height * anchorMin.y;
        float ax1 = parent.x + parent.width * anchorMax.x, ay1 = parent.y + parent.height * anchorMax.y;
        float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
        // The anchors' reference point is where the pivot sits when anchoredPosition is zero.
        float refX = ax0 + (ax1 - ax0) * pivot.x, refY = ay0 + (ay1 - ay0) * pivot.y;
        float px = refX + anchoredPosition.x, py = refY + anchoredPosition.y;
        return {px - w * pivot.x, py - h * pivot.y, w, h};
    }
};

}  // namespace engine
