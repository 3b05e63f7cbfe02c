#pragma once
// A component that takes UI pointer events. Events go to the nearest object, from the graphic hit
// upwards through its parents, that has a handler for that event type; every handler for the type
// on that object is called.
#include "engine/input/PointerEventData.h"

namespace engine {

class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    // Whether this handler takes events of `type` (so they stop here).
    virtual bool HandlesPointer(PointerEventType type) const = 0;
    // Called with one event of a type it handles.
    virtual void OnPointerEvent(PointerEventType type, const PointerEventData& data) = 0;
};

}  // namespace engine
