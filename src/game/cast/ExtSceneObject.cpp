/*
 * Builds the path from the object upwards, putting each parent's name in front; a root object
 * gives just "scene/name".
 */
#include "game/cast/ExtSceneObject.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

std::string ExtSceneObject::getFullPath(const engine::SceneObject& self) {
    std::string path = self.Name();
    for (const engine::SceneObject* p = self.Parent(); p; p = p->Parent())
        path = p->Name() + "/" + path;
    return engine::SceneManager::ActiveScene().Name() + "/" + path;
}
