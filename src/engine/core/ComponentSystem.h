#pragma once
// Drives the lifecycle of all components: Start queue, Update and LateUpdate lists, deferred
// destroys.
#include <vector>

namespace engine {

class Component;
class SceneObject;

class ComponentSystem {
public:
    // Runs pending Starts, then Update on every live component.
    static void RunUpdate();
    static void RunLateUpdate();
    // Deletes every object and component whose destruction was requested this frame.
    static void FlushDestroyed();
    // Forgets everything (host teardown, after scenes are gone).
    static void Reset();

private:
    friend class Component;
    friend class SceneObject;
    static void Register(Component& c);
    static void Unregister(Component& c);
    static void QueueStart(Component& c);
    static void QueueDestroy(SceneObject& o);
    static void QueueDestroy(Component& c);
    static void Forget(Component& c);
    static void ForEachLive(void (Component::*hook)());
    static void Compact();
};

}  // namespace engine
