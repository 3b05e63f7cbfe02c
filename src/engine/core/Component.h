#pragma once
// A behaviour attached to a scene object. Lifecycle, in order: Awake (once, when the object is
// first active), OnEnable, Start (once, before the first Update), Update and LateUpdate every frame
// while active and enabled, OnDisable, OnDestroy (at the end of the frame Destroy was called in).
#include <cstdint>

#include "engine/core/Object.h"

namespace engine {

class SceneObject;
class Transform;

class Component : public Object {
public:
    ~Component() override = default;

    // The object this component is attached to.
    SceneObject& Owner() const { return *owner_; }
    Transform& GetTransform() const;

    // The component's own enabled flag.
    bool Enabled() const { return enabled_; }
    // Sets the flag; OnEnable/OnDisable run at once when the object is active.
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const { return live_; }

    // Shortcuts to the owner's lookups.
    template <class T>
    T* GetComponent() const;

    // Destroys this component at the end of the frame.
    static void Destroy(Component* component);
    // The drawing kind's tag (engine/render/RenderKind.h; 0 for every other component).
    std::uint8_t RenderKindTag() const { return renderKind_; }

protected:
    Component() = default;
    explicit Component(std::uint8_t renderKind) : renderKind_(renderKind) {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class SceneObject;
    friend class ComponentSystem;

    // Called when the owner's activation or this flag changes; runs the lifecycle hooks it implies.
    void Refresh();
    void RunDestroy();

    SceneObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered, OnDisable not yet
    bool destroyRequested_ = false;
    bool destroyed_ = false;
    int updateSlot_ = -1;  // index in the update list while live
    std::uint8_t renderKind_ = 0;
};

}  // namespace engine

// Components nearly always reach their object; the definitions of the lookups live there.
#include "engine/core/SceneObject.h"
