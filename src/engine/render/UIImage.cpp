/*
 * Converts picture pixels to canvas units: at 50 pixels per unit the factor is 100 / 50 = 2, so
 * 200 pixels become 400 units.
 */
#include "engine/render/UIImage.h"

#include "engine/render/ImageSizes.h"
#include "engine/render/RectTransform.h"

namespace engine {

float UIImage::UnitsPerPixel() const {
    // A zero or negative density falls back to a factor of 1, which also avoids dividing by zero.
    return sprite_.pixelsPerUnit > 0 ? 100.0f / sprite_.pixelsPerUnit : 1.0f;
}

void UIImage::SetNativeSize() {
    auto* rt = GetRectTransform();
    auto pixels = ImageSizes::Get(picture_);
    if (!rt || !pixels) return;
    rt->SetSize({pixels->x * UnitsPerPixel(), pixels->y * UnitsPerPixel()});
}

}  // namespace engine
