/*
 * Keeps a PointerState for each pointer id and turns raw pointer events into calls on the handlers
 * of scene objects. Process raycasts at the event's position, updates hover, then dispatches the
 * down, move or up. The press and drag targets are chosen at the down and kept until the up,
 * wherever the pointer goes meanwhile. Objects are remembered through weak references, since
 * handlers may destroy them between events.
 */
#include "engine/input/EventSystem.h"

#include <algorithm>
#include <map>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/input/PointerHandler.h"
#include "engine/input/UIRaycaster.h"
#include "engine/render/Graphic.h"

namespace engine {
namespace {

struct PointerState {
    bool down = false;
    bool dragging = false;
    Vector2 pressPosition, lastPosition;
    std::vector<WeakRef<SceneObject>> hovered;  // the hit object and its ancestors, deepest first
    WeakRef<SceneObject> press, drag;
};

std::map<int, PointerState>& Pointers() {
    static auto& m = *new std::map<int, PointerState>;
    return m;
}

// A handler takes events only if it is also a component that is active and enabled.
bool Live(PointerHandler* h) {
    auto* c = dynamic_cast<Component*>(h);
    return c && c->IsActiveAndEnabled();
}

// Finds the nearest object, from the hit one upwards, with a live handler for this type; a button
// is thus found through a label inside it.
SceneObject* FindHandler(SceneObject* from, PointerEventType type) {
    for (SceneObject* o = from; o; o = o->Parent())
        for (auto* h : o->GetComponents<PointerHandler>())
            if (Live(h) && h->HandlesPointer(type)) return o;
    return nullptr;
}

// Calls the live handlers on this one object; going up to ancestors is FindHandler's work.
void Execute(SceneObject* target, PointerEventType type, const PointerEventData& data) {
    if (!target) return;
    for (auto* h : target->GetComponents<PointerHandler>())
        if (Live(h) && h->HandlesPointer(type)) h->OnPointerEvent(type, data);
}

std::vector<SceneObject*> ChainOf(SceneObject* hit) {
    std::vector<SceneObject*> chain;
    for (SceneObject* o = hit; o; o = o->Parent()) chain.push_back(o);
    return chain;
}

// Sends exits to objects the pointer left and enters to objects it reached.
void UpdateHover(PointerState& p, SceneObject* hit, PointerEventData& data) {
    std::vector<SceneObject*> now = ChainOf(hit);
    std::vector<SceneObject*> before;
    for (auto& ref : p.hovered)
        if (auto* o = ref.Get()) before.push_back(o);
    auto contains = [](const std::vector<SceneObject*>& v, SceneObject* o) {
        return std::find(v.begin(), v.end(), o) != v.end();
    };
    // Exits run deepest first and enters outermost first. Moving from child B to child C of the
    // same parent A exits B and enters C, while A hears nothing.
    for (SceneObject* o : before)
        if (!contains(now, o)) Execute(o, PointerEventType::PointerExit, data);
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (!contains(before, *it)) Execute(*it, PointerEventType::PointerEnter, data);
    p.hovered.assign(now.begin(), now.end());
}

void OnDown(PointerState& p, SceneObject* hitObject, PointerEventData& data) {
    p.down = true;
    p.dragging = false;
    p.pressPosition = data.position;
    data.pressPosition = data.position;
    SceneObject* press = FindHandler(hitObject, PointerEventType::PointerDown);
    Execute(press, PointerEventType::PointerDown, data);
    // With no down handler in the chain, a click handler takes the press, so an object that
    // handles only clicks can still be clicked.
    if (!press) press = FindHandler(hitObject, PointerEventType::PointerClick);
    p.press = press;
    p.drag = FindHandler(hitObject, PointerEventType::Drag);
}

void OnMove(PointerState& p, PointerEventData& data) {
    // Without a drag handler under the press there is nothing to track.
    if (!p.down || !p.drag) return;
    data.pointerPress = p.press.Get();
    Vector2 moved = data.position - p.pressPosition;
    // Compares squared lengths to avoid a square root: a move of (6, 8) gives 100, which just
    // reaches the threshold of 10. The same event then sends both BeginDrag and Drag.
    if (!p.dragging && moved.x * moved.x + moved.y * moved.y >=
                           EventSystem::kDragThreshold * EventSystem::kDragThreshold) {
        p.dragging = true;
        Execute(p.drag.Get(), PointerEventType::BeginDrag, data);
    }
    if (p.dragging) Execute(p.drag.Get(), PointerEventType::Drag, data);
}

void OnUp(PointerState& p, SceneObject* hitObject, PointerEventData& data) {
    SceneObject* press = p.press.Get();
    data.pointerPress = press;
    Execute(press, PointerEventType::PointerUp, data);
    // The handler is looked up again under the release point: going up over another child of the
    // pressed object still clicks, going up elsewhere does not. The order is up, click, then end
    // of drag.
    if (press && FindHandler(hitObject, PointerEventType::PointerClick) == press)
        Execute(press, PointerEventType::PointerClick, data);
    if (p.dragging) Execute(p.drag.Get(), PointerEventType::EndDrag, data);
    p.down = false;
    p.dragging = false;
    p.press = {};
    p.drag = {};
}

}  // namespace

void EventSystem::Process(const InputEvent& event) {
    if (!event.IsPointer()) return;
    PointerState& p = Pointers()[event.pointerId];
    PointerEventData data;
    data.pointerId = event.pointerId;
    data.button = event.button;
    data.time = event.time;
    data.position = event.position;
    // The position of the last press; OnDown overwrites it when this event starts a new one.
    data.pressPosition = p.pressPosition;
    data.delta = event.position - p.lastPosition;
    p.lastPosition = event.position;
    data.hit = UIRaycaster::Raycast(event.position);
    SceneObject* hitObject = data.hit ? &data.hit->Owner() : nullptr;
    bool touch = event.pointerId != InputEvent::kMouse;
    // Touches hover only while they are down.
    if (!touch || p.down || event.type == InputEventType::PointerDown)
        UpdateHover(p, hitObject, data);
    switch (event.type) {
        case InputEventType::PointerDown:
            // One press per pointer: a second mouse button going down during a press is ignored.
            if (!p.down) OnDown(p, hitObject, data);
            break;
        case InputEventType::PointerMove:
            OnMove(p, data);
            break;
        case InputEventType::PointerUp:
            if (p.down) OnUp(p, hitObject, data);
            // A lifted finger is over nothing, so its whole hover chain gets exits.
            if (touch) UpdateHover(p, nullptr, data);
            break;
        default:
            break;
    }
}

void EventSystem::Reset() {
    Pointers().clear();
}

SceneObject* EventSystem::PressedObject(int pointerId) {
    // Looks up without inserting, so asking about an unknown pointer creates no state.
    auto it = Pointers().find(pointerId);
    return it == Pointers().end() ? nullptr : it->second.press.Get();
}

}  // namespace engine
