/*
 * Maps between world units and pixels for an orthographic view, and keeps the list of enabled
 * cameras from which Main picks. The window variants wrap the view ones, adding only the screen's
 * size and viewport.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

namespace engine {
namespace {
// Ordered by time of enabling: a camera that is disabled and enabled again goes to the back, and
// the next one becomes main.
std::vector<Camera*>& Live() {
    static auto& v = *new std::vector<Camera*>;
    return v;
}
}  // namespace

void Camera::OnEnable() {
    Live().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Live(), this);
}

Camera* Camera::Main() {
    return Live().empty() ? nullptr : Live().front();
}

Rect Camera::ViewRect() const {
    Vector3 c = GetTransform().Position();
    float h = orthographicSize_ * 2, w = h * kAspect;
    return {c.x - w / 2, c.y - h / 2, w, h};
}

Vector2 Camera::WorldToViewPoint(Vector3 world, float viewWidth, float viewHeight) const {
    Vector3 c = GetTransform().Position();
    // Pixels per world unit come from the height alone: size 5 on a 1080-pixel view gives 108, so
    // a point 2 units above the camera lands at y = 540 - 216 = 324.
    float ppu = viewHeight / (orthographicSize_ * 2);
    return {viewWidth / 2 + (world.x - c.x) * ppu, viewHeight / 2 - (world.y - c.y) * ppu};
}

Vector3 Camera::ViewToWorldPoint(Vector2 view, float viewWidth, float viewHeight) const {
    Vector3 c = GetTransform().Position();
    float ppu = viewHeight / (orthographicSize_ * 2);
    return {c.x + (view.x - viewWidth / 2) / ppu, c.y - (view.y - viewHeight / 2) / ppu, 0};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 window) const {
    return ViewToWorldPoint(Screen::WindowToView(window), static_cast<float>(Screen::Width()),
                            static_cast<float>(Screen::Height()));
}

Vector2 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 view = WorldToViewPoint(world, static_cast<float>(Screen::Width()),
                                    static_cast<float>(Screen::Height()));
    // View pixels count from the viewport's corner, so its offset turns them into window pixels.
    Rect vp = Screen::Viewport();
    return {view.x + vp.x, view.y + vp.y};
}

}  // namespace engine
