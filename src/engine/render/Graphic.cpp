/*
 * Finds the layout rectangle by searching the owning object on every call, caching nothing.
 */
#include "engine/render/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/render/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const {
    return Owner().GetComponent<RectTransform>();
}

}  // namespace engine
