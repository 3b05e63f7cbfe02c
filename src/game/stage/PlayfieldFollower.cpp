/*
 * Matches its object to the main camera in the late update.
 */
#include "game/stage/PlayfieldFollower.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

void PlayfieldFollower::LateUpdate() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    // A camera size of 4 gives a scale of 0.8.
    const float s = camera->OrthographicSize() / kRestSize;
    const engine::Vector3 at = camera->GetTransform().Position();
    GetTransform().SetPosition({at.x, at.y, 0});
    GetTransform().SetLocalScale({s, s, 1});
}
