#pragma once
// A picture on the UI canvas filling its RectTransform: a Graphic with a sprite, drawn whole
// (Simple) or nine-sliced (Sliced: borders keep their size, the middle stretches). Without a
// sprite it draws a solid rectangle in its colour (panels, dimmers, hit areas).
#include "engine/render/Graphic.h"
#include "engine/render/PictureIds.h"
#include "engine/render/RenderKind.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class ImageType { Simple, Sliced };

class UIImage : public Graphic {
public:
    UIImage() : Graphic(RenderKind::kImage) {}
    explicit UIImage(Sprite sprite) : Graphic(RenderKind::kImage) { SetSprite(std::move(sprite)); }

    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite sprite) {
        sprite_ = std::move(sprite);
        picture_ = PictureIds::Of(sprite_.path);
    }
    // The sprite path's number (PictureIds), 0 without a sprite.
    std::uint32_t Picture() const { return picture_; }
    ImageType Type() const { return type_; }
    void SetType(ImageType t) { type_ = t; }
    // Sliced only: whether the middle patch is drawn.
    bool FillCenter() const { return fillCenter_; }
    void SetFillCenter(bool v) { fillCenter_ = v; }
    // Keeps the picture's aspect inside the rectangle (Simple only), centred.
    bool PreserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool v) { preserveAspect_ = v; }

    // Canvas units per image pixel: 100 / the sprite's pixels per unit.
    float UnitsPerPixel() const;
    // Sizes the RectTransform to the picture's pixels (when its size is known).
    void SetNativeSize();

private:
    Sprite sprite_;
    std::uint32_t picture_ = 0;
    ImageType type_ = ImageType::Simple;
    bool fillCenter_ = true;
    bool preserveAspect_ = false;
};

}  // namespace engine
