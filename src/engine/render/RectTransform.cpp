/*
 * Derives a UI object's rectangle from its parent's on demand, storing only anchors, pivot and
 * size delta. Size asks for the parent's rectangle, which may ask its own parent in turn, so a
 * query climbs until it meets a canvas or an object with no layout. Positions live in the
 * Transform and are converted through the anchors' reference point.
 */
#include "engine/render/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"

namespace engine {

// A canvas wins over a RectTransform on the same object.
Rect RectTransform::ContentRectOf(const SceneObject& object) {
    if (auto* canvas = object.GetComponent<Canvas>()) return canvas->LocalRect();
    if (auto* rt = object.GetComponent<RectTransform>()) return rt->LocalRect();
    return {};
}

Rect RectTransform::ParentRect() const {
    SceneObject* parent = Owner().Parent();
    return parent ? ContentRectOf(*parent) : Rect{};
}

// The pivot's fraction of the way between the two anchors. For a parent spanning x -200 to 200,
// anchors 0 and 1 and pivot 0.25, the reference x is -100.
Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    float ax0 = parent.x + parent.width * anchorMin.x, ay0 = parent.y + parent.height * anchorMin.y;
    float ax1 = parent.x + parent.width * anchorMax.x, ay1 = parent.y + parent.height * anchorMax.y;
    return {ax0 + (ax1 - ax0) * pivot.x, ay0 + (ay1 - ay0) * pivot.y};
}

Vector2 RectTransform::AnchoredPosition() const {
    Vector2 ref = AnchorReference(ParentRect());
    Vector3 local = GetTransform().LocalPosition();
    return {local.x - ref.x, local.y - ref.y};
}

void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector2 ref = AnchorReference(ParentRect());
    Vector3 local = GetTransform().LocalPosition();
    // Keeps z, which takes no part in layout.
    GetTransform().SetLocalPosition({ref.x + p.x, ref.y + p.y, local.z});
}

Vector2 RectTransform::Size() const {
    Rect parent = ParentRect();
    return {parent.width * (anchorMax.x - anchorMin.x) + sizeDelta.x,
            parent.height * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

void RectTransform::SetSize(Vector2 size) {
    Vector2 now = Size();
    // Shifts the delta by the missing amount: a 380 wide object with delta -20, set to 300, gets
    // delta -100.
    sizeDelta = {sizeDelta.x + size.x - now.x, sizeDelta.y + size.y - now.y};
}

Rect RectTransform::LocalRect() const {
    Vector2 size = Size();
    return {-size.x * pivot.x, -size.y * pivot.y, size.x, size.y};
}

void RectTransform::FillParent() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {0, 0};
    // Must come last, as the reference point depends on the anchors and pivot set above.
    SetAnchoredPosition({0, 0});
}

bool RectTransform::ContainsWorldPoint(Vector3 world) const {
    Vector3 local = GetTransform().InverseTransformPoint(world);
    return LocalRect().Contains({local.x, local.y});
}

}  // namespace engine
