/*
 * Computes the drawn size and rectangle from the draw mode, the image's pixel size and the pivot.
 * A 200 pixel wide image at 100 pixels per unit is 2 units wide and, with pivot 0.5, starts at x
 * -1.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/ImageSizes.h"

namespace engine {

Vector2 SpriteRenderer::Size() const {
    if (drawMode_ == SpriteDrawMode::Sliced) return slicedSize_;
    auto pixels = ImageSizes::Get(picture_);
    if (!pixels || sprite_.pixelsPerUnit <= 0) return {0, 0};
    return {pixels->x / sprite_.pixelsPerUnit, pixels->y / sprite_.pixelsPerUnit};
}

Rect SpriteRenderer::LocalRect() const {
    Vector2 size = Size();
    return {-size.x * sprite_.pivot.x, -size.y * sprite_.pivot.y, size.x, size.y};
}

}  // namespace engine
