/*
 * Stores listeners by pointer event type and calls those whose entry matches an incoming event.
 */
#include "engine/input/EventTrigger.h"

namespace engine {

// An empty listener still adds the entry, for the caller to fill. The reference holds only until
// triggers next grows.
EventTrigger::Entry& EventTrigger::Add(PointerEventType type,
                                       std::function<void(const PointerEventData&)> listener) {
    triggers.emplace_back();
    Entry& e = triggers.back();
    e.eventID = type;
    if (listener) e.callback.AddListener(std::move(listener));
    return e;
}

void EventTrigger::OnPointerEvent(PointerEventType type, const PointerEventData& data) {
    // By index: a listener may add entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.Invoke(data);
}

}  // namespace engine
