#pragma once
// Pointer event triggers on a UI object: entries that each name an event type and hold listeners
// called with the event's data. Like any pointer handler it takes every pointer event that reaches
// its object, whether or not an entry listens for it.
#include <vector>

#include "engine/core/Component.h"
#include "engine/input/Listeners.h"
#include "engine/input/PointerHandler.h"

namespace engine {

class EventTrigger : public Component, public PointerHandler {
public:
    struct Entry {
        PointerEventType eventID = PointerEventType::PointerClick;
        Listeners<const PointerEventData&> callback;
    };
    std::vector<Entry> triggers;

    // Adds an entry for `type` with one listener; returns the entry.
    Entry& Add(PointerEventType type, std::function<void(const PointerEventData&)> listener);

    bool HandlesPointer(PointerEventType) const override { return true; }
    void OnPointerEvent(PointerEventType type, const PointerEventData& data) override;
};

}  // namespace engine
