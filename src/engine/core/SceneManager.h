#pragma once
// Scenes by name: builders register them, LoadScene replaces the active one at the end of the
// frame.
#include <functional>
#include <string>

namespace engine {

class Scene;
class SceneObject;

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    // Registers how to build the scene `name`.
    static void RegisterScene(const std::string& name, Builder builder);
    static bool HasScene(const std::string& name);
    // Requests loading `name`; at the end of this frame the active scene is destroyed and the
    // new one built. Unknown names are logged and ignored.
    static void LoadScene(const std::string& name);
    // Loads `name` at once (host start-up, tests).
    static void LoadSceneNow(const std::string& name);
    // The scene currently shown; an empty "Untitled" scene before any load.
    static Scene& ActiveScene();
    // The scene of objects that survive scene loads.
    static Scene& PersistentScene();
    // Moves a root object into the persistent scene.
    static void DontDestroyOnLoad(SceneObject& object);
    // Called when a load completes, with the new scene's name.
    static void SetSceneLoadedListener(std::function<void(const std::string&)> listener);

    // Host side: performs a requested load. Returns true if one happened.
    static bool ProcessPendingLoad();
    // Host side: destroys every scene and forgets registrations.
    static void Reset();
};

}  // namespace engine
