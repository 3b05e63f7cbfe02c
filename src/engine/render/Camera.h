#pragma once
// The orthographic camera: it shows the world around its transform's position, orthographic size
// world units above and below the centre, on a 16:9 landscape view. The first enabled camera is
// the main one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/RectTransform.h"

namespace engine {

class Camera : public Component {
public:
    static constexpr float kAspect = 16.0f / 9.0f;

    // Half the view height in world units.
    float OrthographicSize() const { return orthographicSize_; }
    void SetOrthographicSize(float size) {
        orthographicSize_ = size > 0 ? size : orthographicSize_;
    }
    // What the view shows where nothing is drawn.
    Color BackgroundColor() const { return background_; }
    void SetBackgroundColor(Color c) { background_ = c; }

    // The world rectangle the camera shows.
    Rect ViewRect() const;
    // World point to view pixels of a view `viewWidth` x `viewHeight` (origin top-left, y down).
    Vector2 WorldToViewPoint(Vector3 world, float viewWidth, float viewHeight) const;
    // View pixels (origin top-left, y down) to a world point at z 0.
    Vector3 ViewToWorldPoint(Vector2 view, float viewWidth, float viewHeight) const;

    // Window pixels (origin top-left, y down) to a world point at z 0, on the game's screen.
    Vector3 ScreenToWorldPoint(Vector2 window) const;
    // A world point to window pixels on the game's screen.
    Vector2 WorldToScreenPoint(Vector3 world) const;

    // The first enabled camera, or nullptr.
    static Camera* Main();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float orthographicSize_ = 5;
    Color background_{0, 0, 0, 1};
};

}  // namespace engine
