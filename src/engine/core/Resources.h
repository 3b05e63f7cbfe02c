#pragma once
// Named templates: a builder per name makes a fresh object tree on each Instantiate.
#include <functional>
#include <string>

namespace engine {

class SceneObject;

class Resources {
public:
    // Builds the template's content under `root` (an empty root object named after the template).
    using Builder = std::function<void(SceneObject& root)>;

    static void Register(const std::string& name, Builder builder);
    static bool Has(const std::string& name);
    // A new root object in the active scene built by the template; nullptr (and a log line) when
    // no template has that name.
    static SceneObject* Instantiate(const std::string& name);
    static void Reset();
};

}  // namespace engine
