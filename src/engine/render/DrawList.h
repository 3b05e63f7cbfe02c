#pragma once
// What one frame draws, in order, with no backend detail: the camera, the lights, the world items
// back to front (sorting layer, order in layer, then larger z first, then hierarchy order) and the
// UI items of every canvas (lower canvas order first, hierarchy order depth-first within). The
// backend turns world and canvas units into pixels.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Light2D.h"
#include "engine/render/RectTransform.h"
#include "engine/render/Sprite.h"

namespace engine {

class Component;
class Canvas;
class TextLabel;

enum class DrawKind { Sprite, WorldLabel, Image, UILabel, OtherGraphic };

// Where an item lands in its space (world units, or canvas units in the canvas's local space).
struct Placement {
    Vector2 pivot;              // the transform's position
    Rect rect;                  // drawn rectangle relative to the pivot, scale applied, unrotated
    float rotationDegrees = 0;  // counter-clockwise about the pivot
    bool flipX = false, flipY = false;  // mirrored (negative scale, or a sprite's flips)
    Vector2 scale{1, 1};  // absolute scale applied to rect (for borders and font sizes)
};

// What a sprite or a UI image shows, copied from its component so a backend needs no engine
// component types.
struct PictureData {
    const std::string* path = nullptr;  // the image file (the component's, alive for the frame);
                                        // nullptr: a plain rectangle
    std::uint32_t id = 0;               // the path's number (PictureIds); 0 with no path
    bool sliced = false;                // nine-sliced with `border`
    SpriteBorder border;                // image pixels
    float unitsPerImagePixel = 0.01f;   // units of the item's space per image pixel (border sizes)
    bool fillCenter = true;             // sliced: whether the middle patch is drawn
    bool preserveAspect = false;        // fit the picture's aspect inside the rectangle, centred
};

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    // What made the item (SpriteRenderer, WorldLabel, UIImage, UILabel or Graphic), for tests
    // and tools; backends draw from the plain data below.
    const Component* component = nullptr;
    PictureData picture;              // Sprite and Image
    const TextLabel* text = nullptr;  // WorldLabel and UILabel: the text and its layout
    Placement placement;
    Color color;           // colour to draw with: tint and every canvas-group alpha applied
    float groupAlpha = 1;  // the canvas-group part of color's alpha (labels take it apart)
    const Canvas* canvas = nullptr;  // UI items: the canvas they lay out in
};

struct LightItem {
    LightShape shape;
    Color contribution;  // colour x intensity
};

struct FrameDrawList {
    bool hasCamera = false;
    Vector3 cameraPosition;
    float orthographicSize = 5;
    Color background{0, 0, 0, 1};
    // Whether the world is lit; without any light the world is drawn as it is.
    bool lit = false;
    Color ambient{1, 1, 1, 1};  // the sum of the global lights
    std::vector<LightItem> lights;
    std::vector<DrawItem> world;
    std::vector<DrawItem> ui;

    void Clear();
};

class DrawListBuilder {
public:
    // Fills `out` from the active and the persistent scene (reuses its storage).
    static void Build(FrameDrawList& out);
};

}  // namespace engine
