/*
 * Answers each query by climbing from the object to its root and reading the groups afresh, so
 * nothing is cached and changes count at once.
 */
#include "engine/render/CanvasGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

// Two nested groups at 0.5 give 0.25; a disabled group counts as absent.
float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1;
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled()) alpha *= g->alpha_;
    return alpha;
}

// One refusal anywhere on the path decides; a nearer group cannot override it.
bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->interactable_) return false;
    return true;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->Parent())
        for (auto* g : o->GetComponents<CanvasGroup>())
            if (g->Enabled() && !g->blocksRaycasts_) return false;
    return true;
}

}  // namespace engine
