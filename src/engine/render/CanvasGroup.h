#pragma once
// A common opacity for a UI subtree: the group's alpha multiplies into every graphic below it
// (and with the groups above). A group can also stop its subtree from taking pointer hits or
// make the controls in it non-interactable.
#include "engine/core/Component.h"
#include "engine/render/RenderKind.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    CanvasGroup() : Component(RenderKind::kCanvasGroup) {}
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }

    // Product of the alphas of the enabled groups on `object` and its ancestors.
    static float EffectiveAlpha(const SceneObject& object);
    // False when an enabled group on `object` or above turns interaction off.
    static bool AllowsInteraction(const SceneObject& object);
    // False when an enabled group on `object` or above lets pointer hits through.
    static bool AllowsRaycasts(const SceneObject& object);

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
};

}  // namespace engine
