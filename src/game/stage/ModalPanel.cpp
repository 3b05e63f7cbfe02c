/*
 * Builds the hidden frame of a modal screen out of MainSceneUi parts.
 */
#include "game/stage/ModalPanel.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/UIImage.h"
#include "game/stage/MainSceneUi.h"

engine::SceneObject& ModalPanel::Build(engine::Scene& scene, const char* name,
                                       engine::Vector2 boxSize) {
    // The scene must already have a root named Canvas.
    engine::SceneObject& root =
        MainSceneUi::Panel(*scene.FindRoot("Canvas"), name, {0, 0}, {1920, 1080});
    // Rect turns raycasts off, so the dim turns them on again to block the pointer.
    MainSceneUi::Rect(root, "Dim", {0, 0}, {1920, 1080}, kDim).SetRaycastTarget(true);
    MainSceneUi::Rect(root, "Box", {0, 0}, boxSize, kBox);
    root.SetActive(false);
    return root;
}
