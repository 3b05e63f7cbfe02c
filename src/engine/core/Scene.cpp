/*
 * Owns a list of root objects and finds objects by name or path. Roots enter through AddRoot and
 * leave through RemoveRoot, which hand ownership over as unique_ptr, so a tree has one owner at a
 * time.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneObject.h"

namespace engine {

Scene::~Scene() {
    DestroyAll();
}

SceneObject& Scene::CreateObject(std::string name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name)));
    SceneObject& ref = *owned;
    AddRoot(std::move(owned));
    return ref;
}

SceneObject* Scene::FindRoot(const std::string& name) const {
    for (auto& r : roots_)
        if (r->Name() == name) return r.get();
    return nullptr;
}

SceneObject* Scene::Find(const std::string& path) const {
    size_t start = 0, slash = path.find('/');
    // Without a slash the count is npos and the whole path is the root's name.
    SceneObject* node = FindRoot(path.substr(0, slash));
    while (node && slash != std::string::npos) {
        start = slash + 1;
        slash = path.find('/', start);
        // On the last part slash is npos, and substr cuts the oversized count at the end of the
        // string.
        node = node->FindChild(path.substr(start, slash - start));
    }
    return node;
}

void Scene::AddRoot(std::unique_ptr<SceneObject> root) {
    SceneObject& ref = *root;
    ref.scene_ = this;
    ref.parent_ = nullptr;
    roots_.push_back(std::move(root));
    // A tree arriving from under an inactive parent may become active here.
    ref.UpdateHierarchyActivation();
}

std::unique_ptr<SceneObject> Scene::RemoveRoot(SceneObject* root) {
    auto it =
        std::find_if(roots_.begin(), roots_.end(), [root](auto& r) { return r.get() == root; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::DestroyAll() {
    // Lifecycle hooks first (they may still look at siblings), then the memory.
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->RunDestroy();
    // Emptying the member first means code reached from a destructor sees a scene without roots.
    auto roots = std::move(roots_);
    roots.clear();
}

}  // namespace engine
