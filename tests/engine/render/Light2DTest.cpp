/*
 * Checks the light falloff as a function of world position, and the camera's mapping between world
 * and window pixels. A light's settings are first gathered into a LightShape, which is then asked
 * for the attenuation at chosen points.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light2D.h"
#include "engine/render/Screen.h"

using namespace engine;

TEST(Light2DTest, PointLightFallsOffFromInnerToOuterRadius) {
    HeadlessHost host;
    auto& o = SceneObject::Create("light");
    o.transform.SetPosition({1, 1, 0});
    auto& l = o.AddComponent<Light2D>(LightType::Point);
    l.SetRadius(4);
    l.SetInnerRadius(2);
    LightShape s = l.Shape();
    // The light stands at (1, 1), so this point is 1.9 away, inside the inner radius of 2. The
    // last one is 4.1 away, beyond the outer radius of 4.
    EXPECT_FLOAT_EQ(s.Attenuation(1, 2.9f), 1);
    EXPECT_FLOAT_EQ(s.Attenuation(4, 1), 0.25f);  // halfway between the radii: (1/2)^2
    EXPECT_FLOAT_EQ(s.Attenuation(5.1f, 1), 0);
}

TEST(Light2DTest, SpotLightShinesAlongItsRotatedUp) {
    HeadlessHost host;
    auto& o = SceneObject::Create("spot");
    o.transform.SetRotationZ(-90);  // up turned clockwise: shines to +x
    auto& l = o.AddComponent<Light2D>(LightType::Spot);
    l.SetRadius(10);
    // With the inner radius at 9, the points in front are in full light as far as distance goes,
    // so only the angle matters.
    l.SetInnerRadius(9);
    // Both angles are full cone widths: 20 means 10 degrees to either side and 40 means 20. Hence
    // 9 degrees is inside, 15 between and 21 outside.
    l.SetInnerAngle(20);
    l.SetOuterAngle(40);
    LightShape s = l.Shape();
    EXPECT_FLOAT_EQ(s.Attenuation(5, 0), 1);
    EXPECT_FLOAT_EQ(s.Attenuation(5, 5 * std::tan(9 * kDegToRad)), 1);   // inside the inner cone
    EXPECT_FLOAT_EQ(s.Attenuation(5, 5 * std::tan(21 * kDegToRad)), 0);  // outside the outer cone
    float between = s.Attenuation(5, 5 * std::tan(15 * kDegToRad));
    EXPECT_GT(between, 0.2f);
    EXPECT_LT(between, 0.8f);
    EXPECT_FLOAT_EQ(s.Attenuation(-5, 0), 0);  // behind
    EXPECT_FLOAT_EQ(s.Attenuation(0, 5), 0);
}

TEST(CameraTest, MapsWorldToScreenThroughTheLetterbox) {
    HeadlessHost host;
    Screen::SetWindowSize(1280, 1000);  // view 1280x720 at y 140
    auto& o = SceneObject::Create("cam");
    o.transform.SetPosition({2, 1, -10});
    auto& cam = o.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &cam);
    // The view is 10 units high on 720 px, so one unit is 72 px. The point is one unit right of
    // and above the camera; y is subtracted because window y grows downwards.
    EXPECT_EQ(cam.WorldToScreenPoint({3, 2, 0}), Vector2(640 + 72, 140 + 360 - 72));
    Vector3 w = cam.ScreenToWorldPoint({640 + 72, 140 + 360 - 72});
    EXPECT_NEAR(w.x, 3, 1e-5);
    EXPECT_NEAR(w.y, 2, 1e-5);
    EXPECT_FLOAT_EQ(cam.ViewRect().width, 10 * 16.0f / 9);
    Screen::SetWindowSize(1280, 720);
}
