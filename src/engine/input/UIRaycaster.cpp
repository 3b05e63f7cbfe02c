/*
 * Converts the window pixel to view pixels once, then tests that point against the graphics the UI
 * walk visits, each in the space of its own canvas.
 */
#include "engine/input/UIRaycaster.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/Graphic.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Screen.h"
#include "engine/render/UIWalk.h"

namespace engine {

std::vector<Graphic*> UIRaycaster::RaycastAll(Vector2 window) {
    std::vector<Graphic*> hits;
    Vector2 view = Screen::WindowToView(window);
    float w = static_cast<float>(Screen::Width()), h = static_cast<float>(Screen::Height());
    // The right and bottom edges lie outside: on a view 1280 wide, x = 1280 misses while 1279 can
    // hit.
    if (view.x < 0 || view.y < 0 || view.x >= w || view.y >= h) return hits;
    UIWalk::ForEachGraphic([&](const UIVisit& v) {
        if (!v.graphic.RaycastTarget() || !v.raycastsAllowed) return;
        auto* rt = v.graphic.GetRectTransform();
        if (!rt) return;
        Vector2 local = v.canvas.ViewToCanvas(view, w, h);
        Vector3 world = v.canvas.GetTransform().TransformPoint({local.x, local.y, 0});
        if (rt->ContainsWorldPoint(world)) hits.push_back(&v.graphic);
    });
    // The walk runs in draw order, so reversing puts the topmost graphic first, where Raycast
    // takes it.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* UIRaycaster::Raycast(Vector2 window) {
    auto hits = RaycastAll(window);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
