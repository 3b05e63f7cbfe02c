/*
 * Converts between canvas units and view pixels around the view's centre, flipping y because
 * canvas y points up.
 */
#include "engine/render/Canvas.h"

#include <algorithm>

namespace engine {

float Canvas::ScaleFor(float viewWidth, float viewHeight) const {
    if (reference_.x <= 0 || reference_.y <= 0) return 1;
    // The smaller ratio keeps the whole reference visible: 1920x1080 on 1280x960 gives min(0.667,
    // 0.889) = 0.667.
    return std::min(viewWidth / reference_.x, viewHeight / reference_.y);
}

Vector2 Canvas::CanvasToView(Vector2 canvas, float viewWidth, float viewHeight) const {
    float s = ScaleFor(viewWidth, viewHeight);
    return {viewWidth / 2 + canvas.x * s, viewHeight / 2 - canvas.y * s};
}

Vector2 Canvas::ViewToCanvas(Vector2 view, float viewWidth, float viewHeight) const {
    float s = ScaleFor(viewWidth, viewHeight);
    return {(view.x - viewWidth / 2) / s, (viewHeight / 2 - view.y) / s};
}

}  // namespace engine
