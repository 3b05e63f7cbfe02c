/*
 * Holds the active scene, a persistent scene and the builders that fill scenes by name. LoadScene
 * merely records a request; ProcessPendingLoad later destroys the old scene, builds the new one
 * and tells the listener. All of it shares one lazily created State.
 */
#include "engine/core/SceneManager.h"

#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
struct State {
    std::map<std::string, SceneManager::Builder> builders;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pending;
    bool hasPending = false;
    std::function<void(const std::string&)> loaded;
};
State& S() {
    static State s;
    return s;
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) {
    S().builders[name] = std::move(builder);
}

bool SceneManager::HasScene(const std::string& name) {
    return S().builders.count(name) > 0;
}

void SceneManager::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Write("LoadScene: no scene named '" + name + "'");
        return;
    }
    // A later request before the load is processed replaces this one: the last name wins.
    S().pending = name;
    S().hasPending = true;
}

void SceneManager::LoadSceneNow(const std::string& name) {
    LoadScene(name);
    ProcessPendingLoad();
}

Scene& SceneManager::ActiveScene() {
    auto& s = S();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled");
    return *s.active;
}

Scene& SceneManager::PersistentScene() {
    auto& s = S();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad");
    return *s.persistent;
}

void SceneManager::DontDestroyOnLoad(SceneObject& object) {
    // Climbs to the root, so passing a child moves its whole tree.
    SceneObject* root = &object;
    while (root->Parent()) root = root->Parent();
    Scene* from = root->GetScene();
    Scene& to = PersistentScene();
    // Nothing to do for a tree that is in no scene or is already persistent.
    if (!from || from == &to) return;
    to.AddRoot(from->RemoveRoot(root));
}

void SceneManager::SetSceneLoadedListener(std::function<void(const std::string&)> listener) {
    S().loaded = std::move(listener);
}

bool SceneManager::ProcessPendingLoad() {
    auto& s = S();
    if (!s.hasPending) return false;
    // Cleared before any hook, builder or listener runs, so a LoadScene call from one of them
    // stays pending for the next pass.
    s.hasPending = false;
    // A copy, since such a call would overwrite the pending name.
    std::string name = s.pending;
    // The old scene is torn down completely before the new one's objects awake.
    if (s.active) s.active->DestroyAll();
    // The new scene is made active before its builder runs, so objects created without a parent
    // land in it.
    s.active = std::make_unique<Scene>(name);
    s.builders[name](*s.active);
    if (s.loaded) s.loaded(name);
    return true;
}

void SceneManager::Reset() {
    auto& s = S();
    // Objects are destroyed while both scenes are still reachable; otherwise a hook asking for
    // ActiveScene would create a new one.
    if (s.active) s.active->DestroyAll();
    if (s.persistent) s.persistent->DestroyAll();
    s.active.reset();
    s.persistent.reset();
    s.builders.clear();
    s.hasPending = false;
    s.loaded = nullptr;
}

}  // namespace engine
