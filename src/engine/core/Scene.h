#pragma once
// A named set of root objects. The scene owns them; loading another scene destroys them.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    // Creates a root object in this scene.
    SceneObject& CreateObject(std::string name);
    size_t RootCount() const { return roots_.size(); }
    SceneObject& Root(size_t i) const { return *roots_[i]; }
    // The first root object with that name, or nullptr.
    SceneObject* FindRoot(const std::string& name) const;
    // An object by path "Root/Child/Grandchild", or nullptr.
    SceneObject* Find(const std::string& path) const;

private:
    friend class SceneObject;
    friend class SceneManager;
    void AddRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> RemoveRoot(SceneObject* root);
    // Destroys every root now (scene unload).
    void DestroyAll();

    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

}  // namespace engine
