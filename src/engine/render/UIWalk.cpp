/*
 * Gathers the enabled outermost canvases of the active and persistent scenes, sorts them, then
 * walks each one's objects and hands their graphics to the visitor. Alpha and the raycast flag
 * start from the groups above the canvas and are combined with further groups on the way down, so
 * no graphic needs its own search up the hierarchy.
 */
#include "engine/render/UIWalk.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"
#include "engine/render/RenderKind.h"

namespace engine {
namespace {
void FindCanvases(SceneObject& o, std::vector<Canvas*>& out) {
    if (!o.ActiveInHierarchy()) return;
    Canvas* canvas = nullptr;
    o.ForEachComponent([&canvas](Component& c) {
        if (!canvas && c.RenderKindTag() == RenderKind::kCanvas) canvas = &static_cast<Canvas&>(c);
    });
    // A disabled canvas does not end the search: an enabled one further down is then collected as
    // a root of its own.
    if (canvas && canvas->Enabled()) {
        out.push_back(canvas);
        return;  // a canvas inside a canvas draws as part of the outer one
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) FindCanvases(o.Child(i), out);
}

// Walk casts to Graphic on the strength of this test, so each kind listed must belong to a class
// derived from Graphic.
bool IsGraphic(std::uint8_t kind) {
    return kind == RenderKind::kGraphic || kind == RenderKind::kImage ||
           kind == RenderKind::kUILabel;
}

struct Walker {
    const Canvas& canvas;
    const std::function<void(const UIVisit&)>& visit;

    void Walk(SceneObject& o, float alpha, bool raycasts) {
        if (!o.ActiveInHierarchy()) return;
        // Groups are applied in a pass of their own, so one added after a graphic on the same
        // object still affects it. Alpha multiplies: 0.5 under 0.5 gives 0.25. Both values are
        // by-value parameters, so changes reach the children but not the siblings.
        o.ForEachComponent([&](const Component& c) {
            if (c.RenderKindTag() != RenderKind::kCanvasGroup || !c.Enabled()) return;
            const auto& g = static_cast<const CanvasGroup&>(c);
            alpha *= g.Alpha();
            raycasts = raycasts && g.BlocksRaycasts();
        });
        o.ForEachComponent([&](Component& c) {
            if (IsGraphic(c.RenderKindTag()) && c.Enabled())
                visit(UIVisit{static_cast<Graphic&>(c), canvas, alpha, raycasts});
        });
        for (size_t i = 0; i < o.ChildCount(); ++i) Walk(o.Child(i), alpha, raycasts);
    }
};
}  // namespace

void UIWalk::ForEachGraphic(const std::function<void(const UIVisit&)>& visit) {
    // These raw pointers are collected before the first visit, so a visitor must not destroy a
    // canvas during the walk.
    std::vector<Canvas*> canvases;
    for (Scene* scene : {&SceneManager::ActiveScene(), &SceneManager::PersistentScene()})
        for (size_t i = 0; i < scene->RootCount(); ++i) FindCanvases(scene->Root(i), canvases);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    for (Canvas* canvas : canvases) {
        // Groups above the canvas object still count.
        SceneObject& root = canvas->Owner();
        float alpha = root.Parent() ? CanvasGroup::EffectiveAlpha(*root.Parent()) : 1.0f;
        bool raycasts = root.Parent() ? CanvasGroup::AllowsRaycasts(*root.Parent()) : true;
        Walker{*canvas, visit}.Walk(root, alpha, raycasts);
    }
}

}  // namespace engine
