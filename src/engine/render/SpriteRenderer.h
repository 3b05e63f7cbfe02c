#pragma once
// A sprite drawn in the world at its object's transform: tint colour and alpha, flips, and two
// modes. Simple draws the image at its natural size (pixels / pixels-per-unit); Sliced keeps the
// nine-slice borders at their size and stretches the middle to a width and height of its own.
// Drawn back to front by sorting layer, order in layer, then depth (larger z further back).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/PictureIds.h"
#include "engine/render/RectTransform.h"
#include "engine/render/RenderKind.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Component {
public:
    SpriteRenderer() : Component(RenderKind::kSprite) {}
    explicit SpriteRenderer(Sprite sprite) : Component(RenderKind::kSprite) {
        SetSprite(std::move(sprite));
    }

    const Sprite& GetSprite() const { return sprite_; }
    void SetSprite(Sprite sprite) {
        sprite_ = std::move(sprite);
        picture_ = PictureIds::Of(sprite_.path);
    }
    // The sprite path's number (PictureIds), 0 without a sprite.
    std::uint32_t Picture() const { return picture_; }

    // Tint multiplied into the image; its alpha fades the sprite.
    Color GetColor() const { return color_; }
    void SetColor(Color c) { color_ = c; }

    bool FlipX() const { return flipX_; }
    void SetFlipX(bool v) { flipX_ = v; }
    bool FlipY() const { return flipY_; }
    void SetFlipY(bool v) { flipY_ = v; }

    SpriteDrawMode DrawMode() const { return drawMode_; }
    void SetDrawMode(SpriteDrawMode m) { drawMode_ = m; }
    // The sliced size in world units (used in Sliced mode).
    Vector2 SlicedSize() const { return slicedSize_; }
    void SetSlicedSize(Vector2 s) { slicedSize_ = s; }

    const std::string& SortingLayerName() const { return sortingLayerName_; }
    void SetSortingLayerName(std::string name) { sortingLayerName_ = std::move(name); }
    int SortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { sortingOrder_ = order; }

    // Drawn size in local world units before the transform's scale: the sliced size, or the
    // image's natural size (zero while the image's size is unknown).
    Vector2 Size() const;
    // The drawn rectangle in local space around the transform's position (pivot respected).
    Rect LocalRect() const;

private:
    Sprite sprite_;
    std::uint32_t picture_ = 0;
    Color color_ = Color::White();
    bool flipX_ = false, flipY_ = false;
    SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
    Vector2 slicedSize_{1, 1};
    std::string sortingLayerName_ = "Default";
    int sortingOrder_ = 0;
};

}  // namespace engine
