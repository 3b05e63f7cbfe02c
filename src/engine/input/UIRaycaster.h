#pragma once
// Pointer hit-testing on the UI: the topmost (last drawn) graphic that is a raycast target, whose
// rectangle holds the point and that no canvas group lets hits through.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Graphic;

class UIRaycaster {
public:
    // The topmost hit graphic at window pixel `window`, or nullptr (also off the view).
    static Graphic* Raycast(Vector2 window);
    // Every hit graphic at `window`, topmost first.
    static std::vector<Graphic*> RaycastAll(Vector2 window);
};

}  // namespace engine
