/*
 * Holds timestamped events in a queue and, once per frame, takes those that are due, folds them
 * into the state that the getters read and hands them to EventSystem. Install hooks BeginFrame
 * into the EarlyUpdate phase. Held keys and pointers last until their up event, while down and up
 * flags last one frame.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <set>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"

namespace engine {
namespace {
struct State {
    int hook = 0;
    std::vector<InputEvent> queue;  // sorted by time, stable
    std::vector<InputEvent> frameEvents;
    std::set<Key> held, down, up;
    std::set<int> pointersHeld;
    bool pointerDown = false, pointerUp = false;
    Vector2 pointerPosition;
};
State& S() {
    static auto& s = *new State;
    return s;
}

void Apply(State& s, const InputEvent& e) {
    switch (e.type) {
        case InputEventType::KeyDown:
            // Auto-repeats and a second down of a held key must not count as new presses.
            if (e.repeat || s.held.count(e.key)) break;
            s.held.insert(e.key);
            s.down.insert(e.key);
            break;
        case InputEventType::KeyUp:
            // An up without a known down is dropped. A tap within one frame sets both the down and
            // up flags, though the key is no longer held.
            if (!s.held.erase(e.key)) break;
            s.up.insert(e.key);
            break;
        case InputEventType::PointerDown:
            s.pointerPosition = e.position;
            // insert reports whether the id was new, so a repeated down of a held pointer raises
            // no flag.
            if (s.pointersHeld.insert(e.pointerId).second) s.pointerDown = true;
            break;
        case InputEventType::PointerUp:
            s.pointerPosition = e.position;
            if (s.pointersHeld.erase(e.pointerId)) s.pointerUp = true;
            break;
        case InputEventType::PointerMove:
            s.pointerPosition = e.position;
            break;
    }
}
}  // namespace

void Input::Install() {
    // Clears any earlier hook first, so installing twice does not run BeginFrame twice per frame.
    Uninstall();
    S().hook =
        FrameLoop::AddHook(FramePhase::EarlyUpdate, [] { BeginFrame(Time::UnscaledSeconds()); });
}

void Input::Uninstall() {
    if (S().hook) FrameLoop::RemoveHook(S().hook);
    int none = 0;
    std::swap(none, S().hook);
    S() = State{};
    EventSystem::Reset();
}

void Input::Enqueue(const InputEvent& event) {
    auto& q = S().queue;
    // upper_bound puts an event after those with the same time, so a down and an up with equal
    // stamps keep the order they were queued in.
    auto at = std::upper_bound(q.begin(), q.end(), event.time,
                               [](double t, const InputEvent& e) { return t < e.time; });
    q.insert(at, event);
}

size_t Input::PendingCount() {
    return S().queue.size();
}

const std::vector<InputEvent>& Input::EventsThisFrame() {
    return S().frameEvents;
}

bool Input::GetKeyDown(Key key) {
    return S().down.count(key) > 0;
}
bool Input::GetKey(Key key) {
    return S().held.count(key) > 0;
}
bool Input::GetKeyUp(Key key) {
    return S().up.count(key) > 0;
}
bool Input::GetPointerDown() {
    return S().pointerDown;
}
bool Input::GetPointer() {
    return !S().pointersHeld.empty();
}
bool Input::GetPointerUp() {
    return S().pointerUp;
}
Vector2 Input::PointerPosition() {
    return S().pointerPosition;
}

void Input::BeginFrame(double now) {
    auto& s = S();
    // Last frame's flags must go before new events are applied, or a press would be reported
    // again.
    s.frameEvents.clear();
    s.down.clear();
    s.up.clear();
    s.pointerDown = s.pointerUp = false;
    // A hair of slack so an event stamped exactly at a frame's time is taken by that frame.
    auto end = std::upper_bound(s.queue.begin(), s.queue.end(), now + 1e-9,
                                [](double t, const InputEvent& e) { return t < e.time; });
    // At now = 5.0, events stamped 4.9 and 5.0 are taken, while one at 5.1 waits for a later
    // frame.
    s.frameEvents.assign(s.queue.begin(), end);
    s.queue.erase(s.queue.begin(), end);
    // The whole frame is applied before UI handlers run, so a handler that polls input sees the
    // state after the frame's last event, not after its own.
    for (auto& e : s.frameEvents) Apply(s, e);
    // UI handlers may enqueue or read input; walk a copy.
    auto events = s.frameEvents;
    for (auto& e : events) EventSystem::Process(e);
}

}  // namespace engine
