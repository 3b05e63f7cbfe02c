#pragma once
// Layout of a UI object inside its parent's rectangle: anchors (fractions of the parent), pivot and
// size, in canvas units (reference 1920x1080). The object's Transform stays the one truth for
// position, rotation and scale: its local position is the pivot relative to the parent's pivot, and
// the anchored position is that same point seen from the anchors' reference point. So tweens that
// move the Transform and code that sets the anchored position always agree.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class SceneObject;

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: the lower-left corner
    bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};  // size beyond the anchors' span

    // The pivot relative to the anchors' reference point (where it sits at anchored position 0).
    Vector2 AnchoredPosition() const;
    // Moves the object so its pivot is `p` from the anchors' reference point.
    void SetAnchoredPosition(Vector2 p);
    // Width and height in canvas units: the parent's size over the anchor span plus sizeDelta.
    Vector2 Size() const;
    // Sets sizeDelta so the size becomes `size` whatever the anchors.
    void SetSize(Vector2 size);
    // This object's rectangle in its own local space (the pivot is the origin).
    Rect LocalRect() const;
    // Anchors the object to fill its parent exactly (anchors 0..1, no extra size, centred).
    void FillParent();
    // Whether a world point falls inside the rectangle (rotation and scale respected).
    bool ContainsWorldPoint(Vector3 world) const;

    // The rectangle children of `object` lay out in: its canvas, its RectTransform or an empty one.
    static Rect ContentRectOf(const SceneObject& object);

private:
    Rect ParentRect() const;
    Vector2 AnchorReference(const Rect& parent) const;
};

}  // namespace engine
