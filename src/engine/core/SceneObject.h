#pragma once
// A node of the scene tree: a name, activation, a transform, children and components.
// Objects are owned by their parent or their scene; Destroy deletes them at the end of the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// Something that ends when the object that runs it is destroyed (scripted sequences).
class ObjectBound {
public:
    virtual ~ObjectBound() = default;
    virtual void OnOwnerDestroyed() = 0;
};

class SceneObject : public Object {
public:
    // Creates a root object in the active scene, or a child of `parent`.
    static SceneObject& Create(std::string name, SceneObject* parent = nullptr);
    // Destroys the object, its children and components at the end of the frame.
    static void Destroy(SceneObject* object);
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    bool ActiveSelf() const { return activeSelf_; }
    // Active itself and every ancestor active.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    // Activation cascades: children follow unless they are inactive themselves.
    void SetActive(bool active);

    SceneObject* Parent() const { return parent_; }
    // Moves the object under `parent` (nullptr: the root of its scene). Keeps the world position
    // when `worldPositionStays`.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    size_t ChildCount() const { return children_.size(); }
    SceneObject& Child(size_t i) const { return *children_[i]; }
    // The first direct child with that name, or nullptr.
    SceneObject* FindChild(const std::string& name) const;
    // The scene holding this object's root.
    Scene* GetScene() const;
    bool IsDestroyRequested() const { return destroyRequested_; }

    Transform transform{*this};

    // Attaches a new component; Awake and OnEnable run at once when the object is active.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned));
        return ref;
    }
    // The first component of type T on this object, or nullptr.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        return nullptr;
    }
    // Every component of type T on this object.
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        return out;
    }
    // Calls f(Component&) for every component on this object, in order, without making a list.
    template <class F>
    void ForEachComponent(F&& f) const {
        for (auto& c : components_)
            if (!c->destroyed_) f(*c);
    }
    // T on this object or the first found depth-first among its descendants.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : children_)
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    // T on this object and all its descendants, depth-first.
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // T on this object or the nearest ancestor that has one.
    template <class T>
    T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Registers something that must end with this object.
    void Bind(std::weak_ptr<ObjectBound> bound);

private:
    friend class Scene;
    friend class Component;
    friend class ComponentSystem;
    explicit SceneObject(std::string name);

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
    }

    void Attach(std::unique_ptr<Component> component);
    void UpdateHierarchyActivation();
    std::unique_ptr<SceneObject> Detach();
    void Adopt(std::unique_ptr<SceneObject> child);
    void RunDestroy();

    std::string name_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::weak_ptr<ObjectBound>> bound_;
    size_t boundAfterCompaction_ = 0;
};

template <class T>
T* Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
