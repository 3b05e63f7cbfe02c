#include "engine/render/UIWalk.h"

#include <algorithm>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Canvas.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/Graphic.h"

namespace engine {
namespace {
void FindCanvases(SceneObject& o, std::vector<Canvas*>& out) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* c = o.GetComponent<Canvas>(); c && c->Enabled()) {
        out.push_back(c);
        return;  // a canvas inside a canvas draws as part of the outer one
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) FindCanvases(o.Child(i), out);
}

struct Walker {
    const Canvas& canvas;
    const std::function<void(const UIVisit&)>& visit;

    void Walk(SceneObject& o, float alpha, bool raycasts) {
        if (!o.ActiveInHierarchy()) return;
        for (auto* g : o.GetComponents<CanvasGroup>()) {
            if (!g->Enabled()) continue;
            alpha *= g->Alpha();
            raycasts = raycasts && g->BlocksRaycasts();
        }
        for (auto* graphic : o.GetComponents<Graphic>())
            if (graphic->Enabled()) visit(UIVisit{*graphic, canvas, alpha, raycasts});
        for (size_t i = 0; i < o.ChildCount(); ++i) Walk(o.Child(i), alpha, raycasts);
    }
};
}  // namespace

void UIWalk::ForEachGraphic(const std::function<void(const UIVisit&)>& visit) {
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
