/*
 * Checks small static helpers that build an object's path, set one world coordinate and offset
 * vectors.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "game/cast/ExtSceneObject.h"
#include "game/cast/ExtTransform.h"
#include "game/cast/ExtVector3.h"

using namespace engine;

TEST(ExtHelpers, FullPathStartsWithTheActiveScene) {
    HeadlessHost host;
    SceneManager::RegisterScene("MainScene", [](Scene& s) {
        auto& logo = s.CreateObject("Logo");
        SceneObject::Create("Text", &logo);
    });
    // The scene's builder runs during this call, so Logo and its child can be looked up straight
    // after it.
    SceneManager::LoadSceneNow("MainScene");
    SceneObject* logo = SceneManager::ActiveScene().FindRoot("Logo");
    EXPECT_EQ(ExtSceneObject::getFullPath(*logo), "MainScene/Logo");
    EXPECT_EQ(ExtSceneObject::getFullPath(*logo->FindChild("Text")), "MainScene/Logo/Text");
}

TEST(ExtHelpers, SetXMovesOnlyX) {
    HeadlessHost host;
    auto& parent = SceneObject::Create("p");
    parent.transform.SetLocalPosition({5, 5, 5});
    // The turned parent makes local and world axes differ. The child's local (1, 2, 3) lies at
    // about (4.87, 7.23, 8) in the world; SetX must give (-4, 7.23, 8), which changing local x
    // alone would not.
    parent.transform.SetLocalRotationZ(30);
    auto& child = SceneObject::Create("c", &parent);
    child.transform.SetLocalPosition({1, 2, 3});
    Vector3 before = child.transform.Position();
    ExtTransform::SetX(child.transform, -4);
    Vector3 after = child.transform.Position();
    EXPECT_NEAR(after.x, -4, 1e-5);
    EXPECT_NEAR(after.y, before.y, 1e-5);
    EXPECT_NEAR(after.z, before.z, 1e-5);
}

TEST(ExtHelpers, VectorOffsets) {
    EXPECT_EQ(ExtVector3::OffsetY({1, 2, 3}, 5), (Vector3{1, 7, 3}));
    EXPECT_EQ(ExtVector3::Offset({1, 2, 3}, {1, 1, 1}), (Vector3{2, 3, 4}));
}
