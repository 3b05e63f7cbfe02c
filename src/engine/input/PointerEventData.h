#pragma once
// What a UI pointer handler learns about one pointer event.
#include "engine/core/Math.h"

namespace engine {

class Graphic;
class SceneObject;

enum class PointerEventType {
    PointerEnter,
    PointerExit,
    PointerDown,
    PointerUp,
    PointerClick,
    BeginDrag,
    Drag,
    EndDrag
};

struct PointerEventData {
    int pointerId = 0;
    int button = 0;
    double time = 0;                      // unscaled seconds when the event happened
    Vector2 position;                     // window pixels, y down
    Vector2 pressPosition;                // where the pointer went down
    Vector2 delta;                        // movement since the previous event of this pointer
    Graphic* hit = nullptr;               // topmost raycast target under the pointer, or nullptr
    SceneObject* pointerPress = nullptr;  // the object that took the press, if any
};

}  // namespace engine
