/*
 * Implements the scene tree: ownership, activation, reparenting and teardown. Ownership moves as
 * unique_ptr between a parent's children and a scene's roots, through Detach and then Adopt or
 * AddRoot. Each arrival recomputes activation, which spreads down the tree and refreshes
 * components. Destroy merely queues an object; RunDestroy runs the hooks and leaves the freeing to
 * the owner.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/ComponentSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

SceneObject::SceneObject(std::string name) : name_(std::move(name)) {}

SceneObject::~SceneObject() {
    // Children go first so no child ever sees a half-deleted parent.
    children_.clear();
    // Each component is reported to ComponentSystem while it still exists.
    for (auto& c : components_) ComponentSystem::Forget(*c);
    components_.clear();
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent) {
    if (!parent) return SceneManager::ActiveScene().CreateObject(std::move(name));
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject& ref = *owned;
    parent->Adopt(std::move(owned));
    return ref;
}

void SceneObject::Destroy(SceneObject* object) {
    // The flag makes repeated calls harmless: an object is queued once.
    if (!object || object->destroyRequested_) return;
    object->destroyRequested_ = true;
    ComponentSystem::QueueDestroy(*object);
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    UpdateHierarchyActivation();
}

void SceneObject::UpdateHierarchyActivation() {
    // A child with activeSelf_ true under an inactive parent is inactive; it becomes active again
    // with the parent.
    bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // Descendants depend on this value alone and their own flags, so an unchanged value ends the
    // walk.
    if (now == activeInHierarchy_) return;
    // Set before the loops, because children read it through parent_.
    activeInHierarchy_ = now;
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->Refresh();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->UpdateHierarchyActivation();
}

SceneObject* SceneObject::FindChild(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

Scene* SceneObject::GetScene() const {
    const SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->scene_;
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so it also rejects parenting an object to itself. A cycle
    // would make the tree own itself and the parent walks endless.
    for (SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            Log::Write("SetParent: cannot parent '" + name_ + "' under its own descendant");
            return;
        }
    }
    // The world pose and the scene must be read before Detach, which cuts the links they are
    // derived from.
    Vector3 world = transform.Position();
    float rotation = transform.RotationZ();
    Scene* scene = GetScene();
    // From here self is the sole owner; dropping it before handing it on would delete this object.
    auto self = Detach();
    if (!self) return;
    if (parent) {
        parent->Adopt(std::move(self));
    } else if (scene) {
        scene->AddRoot(std::move(self));
    }
    // Position and z rotation are restored; scale is not adjusted for the new parent.
    if (worldPositionStays) {
        transform.SetPosition(world);
        transform.SetRotationZ(rotation);
    }
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    if (parent_) {
        auto& siblings = parent_->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](auto& c) { return c.get() == this; });
        if (it == siblings.end()) return nullptr;
        auto self = std::move(*it);
        siblings.erase(it);
        parent_ = nullptr;
        return self;
    }
    if (scene_) {
        auto self = scene_->RemoveRoot(this);
        scene_ = nullptr;
        return self;
    }
    return nullptr;
}

void SceneObject::Adopt(std::unique_ptr<SceneObject> child) {
    SceneObject& ref = *child;
    ref.parent_ = this;
    // Only roots store a scene; GetScene finds it by climbing to the root.
    ref.scene_ = nullptr;
    children_.push_back(std::move(child));
    ref.UpdateHierarchyActivation();
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& ref = *component;
    ref.owner_ = this;
    components_.push_back(std::move(component));
    // Comes last, so hooks that run here already find the owner set and the component in its list.
    ref.Refresh();
}

// The first sweep comes when 8 entries are held. If 5 survive, the next waits until there are 18.
void SceneObject::Bind(std::weak_ptr<ObjectBound> bound) {
    // Drop entries whose sequence already ended, so long-lived objects do not grow the list;
    // only when it has doubled, so starting many sequences stays linear.
    if (bound_.size() >= 2 * boundAfterCompaction_ + 8) {
        std::erase_if(bound_, [](auto& w) { return w.expired(); });
        boundAfterCompaction_ = bound_.size();
    }
    bound_.push_back(std::move(bound));
}

void SceneObject::RunDestroy() {
    // Makes Destroy calls from the hooks below do nothing.
    destroyRequested_ = true;
    // Deactivating first lets components across the subtree react before any of them is destroyed.
    if (activeInHierarchy_) {
        activeSelf_ = false;
        UpdateHierarchyActivation();
    }
    // Moved out so that a callback calling Bind cannot invalidate this loop.
    auto bound = std::move(bound_);
    for (auto& w : bound)
        if (auto b = w.lock()) b->OnOwnerDestroyed();
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RunDestroy();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RunDestroy();
}

}  // namespace engine
