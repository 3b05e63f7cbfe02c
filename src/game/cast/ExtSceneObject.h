#pragma once
// The path of a scene object: the active scene's name, its ancestors from the root down and its
// own name, joined by "/".
#include <string>

#include "engine/core/SceneObject.h"

class ExtSceneObject {
public:
    static std::string getFullPath(const engine::SceneObject& self);
};
