/*
 * Maps template names to builder functions and runs one to fill a new root object in the active
 * scene.
 */
#include "engine/core/Resources.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {
namespace {
std::map<std::string, Resources::Builder>& Builders() {
    static std::map<std::string, Resources::Builder> b;
    return b;
}
}  // namespace

void Resources::Register(const std::string& name, Builder builder) {
    // Registering a name again replaces its builder.
    Builders()[name] = std::move(builder);
}

bool Resources::Has(const std::string& name) {
    return Builders().count(name) > 0;
}

SceneObject* Resources::Instantiate(const std::string& name) {
    auto it = Builders().find(name);
    if (it == Builders().end()) {
        Log::Write("Resources: no template named '" + name + "'");
        return nullptr;
    }
    // The root is already in the active scene when the builder runs, so components added to it
    // while active awake immediately.
    SceneObject& root = SceneObject::Create(name);
    it->second(root);
    return &root;
}

void Resources::Reset() {
    Builders().clear();
}

}  // namespace engine
