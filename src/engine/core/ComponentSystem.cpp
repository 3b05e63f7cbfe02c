/*
 * Keeps the live components in one list, with queues for pending starts and destroys beside it.
 * Component::Refresh feeds the list and the start queue, RunUpdate drains the starts before it
 * walks the list, and FlushDestroyed does the deleting later in the frame. Unregistering only
 * blanks a slot, so indices hold still while hooks run, and Compact closes the gaps after the
 * pass.
 */
#include "engine/core/ComponentSystem.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
struct State {
    // Live components in the order they were enabled; null slots are removed after each pass.
    std::vector<Component*> live;
    bool hasHoles = false;
    std::vector<WeakRef<Component>> startQueue;
    std::vector<WeakRef<SceneObject>> objectsToDestroy;
    std::vector<WeakRef<Component>> componentsToDestroy;
};
// Never destroyed: objects deleted during static destruction still unregister safely.
State& S() {
    static State& s = *new State;
    return s;
}

}  // namespace

void ComponentSystem::Register(Component& c) {
    auto& s = S();
    c.updateSlot_ = static_cast<int>(s.live.size());
    s.live.push_back(&c);
}

void ComponentSystem::Unregister(Component& c) {
    auto& s = S();
    // The slot must still hold this very component before it is blanked; after Reset, for example,
    // an old index can lie outside the emptied list.
    if (c.updateSlot_ >= 0 && c.updateSlot_ < static_cast<int>(s.live.size()) &&
        s.live[c.updateSlot_] == &c) {
        s.live[c.updateSlot_] = nullptr;
        s.hasHoles = true;
    }
    c.updateSlot_ = -1;
}

void ComponentSystem::Forget(Component& c) {
    Unregister(c);
    c.live_ = false;
}

void ComponentSystem::QueueStart(Component& c) {
    S().startQueue.emplace_back(&c);
}
void ComponentSystem::QueueDestroy(SceneObject& o) {
    S().objectsToDestroy.emplace_back(&o);
}
void ComponentSystem::QueueDestroy(Component& c) {
    S().componentsToDestroy.emplace_back(&c);
}

void ComponentSystem::RunUpdate() {
    auto& s = S();
    // The queue is moved out first, so a Start that enables another component adds to a fresh
    // queue, which runs next frame.
    auto starts = std::move(s.startQueue);
    s.startQueue.clear();
    for (auto& ref : starts) {
        Component* c = ref.Get();
        // Disabling and enabling a component before its Start queues it twice; the second entry is
        // dropped here.
        if (!c || c->started_) continue;
        if (!c->live_) continue;  // queued again when it is next enabled
        // Set before the call, so being disabled and enabled again inside Start does not queue
        // another one.
        c->started_ = true;
        c->Start();
    }
    ForEachLive(&Component::Update);
}

void ComponentSystem::RunLateUpdate() {
    ForEachLive(&Component::LateUpdate);
}

void ComponentSystem::FlushDestroyed() {
    auto& s = S();
    // Destroy hooks may destroy more; loop until nothing is left.
    while (!s.objectsToDestroy.empty() || !s.componentsToDestroy.empty()) {
        auto comps = std::move(s.componentsToDestroy);
        s.componentsToDestroy.clear();
        for (auto& ref : comps) {
            Component* c = ref.Get();
            if (!c) continue;
            SceneObject& owner = c->Owner();
            // The hooks run while the owner still holds the component. Erasing it from the owner's
            // list deletes it, so c must not be used after that.
            c->RunDestroy();
            Forget(*c);
            auto& list = owner.components_;
            list.erase(
                std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
                list.end());
        }
        auto objects = std::move(s.objectsToDestroy);
        s.objectsToDestroy.clear();
        for (auto& ref : objects) {
            SceneObject* o = ref.Get();
            if (!o) continue;
            o->RunDestroy();
            auto owned = o->Detach();
            owned.reset();
        }
    }
    Compact();
}

void ComponentSystem::ForEachLive(void (Component::*hook)()) {
    auto& live = S().live;
    // Components enabled during this pass wait for the next frame, as their Start does.
    size_t n = live.size();
    // Walks by index because a hook that enables a component may make the list reallocate. A
    // component enabled by another's Start is already within n but not yet started, so it is
    // skipped.
    for (size_t i = 0; i < n; ++i)
        if (Component* c = live[i]; c && c->started_) (c->*hook)();
    Compact();
}

void ComponentSystem::Compact() {
    auto& s = S();
    if (!s.hasHoles) return;
    auto& live = s.live;
    live.erase(std::remove(live.begin(), live.end(), nullptr), live.end());
    // Closing gaps moves components: in [A, null, C], C goes from slot 2 to 1. With a stale slot,
    // Unregister would fail to find C and leave its pointer in the list after deletion.
    for (size_t i = 0; i < live.size(); ++i) live[i]->updateSlot_ = static_cast<int>(i);
    s.hasHoles = false;
}

void ComponentSystem::Reset() {
    S() = State{};
}

}  // namespace engine
