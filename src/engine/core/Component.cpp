/*
 * Turns changes of activation, enabled flag and destruction into lifecycle hooks. Refresh compares
 * the wanted state with live_ and acts only on a difference, so repeated calls are harmless, while
 * Destroy merely queues the component for RunDestroy later.
 */
#include "engine/core/Component.h"

#include "engine/core/ComponentSystem.h"
#include "engine/core/SceneObject.h"

namespace engine {

Transform& Component::GetTransform() const {
    return owner_->transform;
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    Refresh();
}

void Component::Destroy(Component* component) {
    if (!component || component->destroyRequested_) return;
    component->destroyRequested_ = true;
    ComponentSystem::QueueDestroy(*component);
}

void Component::Refresh() {
    if (destroyed_) return;
    if (owner_->ActiveInHierarchy() && !awoken_) {
        awoken_ = true;
        Awake();
        // Awake can run any code, including code that ends in RunDestroy; a destroyed component
        // must not be registered.
        if (destroyed_) return;
    }
    bool shouldLive = owner_->ActiveInHierarchy() && enabled_;
    if (shouldLive && !live_) {
        // Set before the hook runs, so a SetEnabled(false) inside OnEnable finds the component
        // live and takes it out again.
        live_ = true;
        ComponentSystem::Register(*this);
        if (!started_) ComponentSystem::QueueStart(*this);
        OnEnable();
    } else if (!shouldLive && live_) {
        live_ = false;
        ComponentSystem::Unregister(*this);
        OnDisable();
    }
}

void Component::RunDestroy() {
    if (destroyed_) return;
    if (live_) {
        live_ = false;
        ComponentSystem::Unregister(*this);
        OnDisable();
    }
    destroyed_ = true;
    // A component that never woke gets no OnDestroy, which keeps the two hooks paired.
    if (awoken_) OnDestroy();
}

}  // namespace engine
