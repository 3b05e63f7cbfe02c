#pragma once
// What one frame draws, in order, with no backend detail: the camera, the lights, the world items
// back to front (sorting layer, order in layer, then larger z first, then hierarchy order) and the
// UI items of every canvas (lower canvas order first, hierarchy order depth-first within). The
// backend turns world and canvas units into pixels.
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Light2D.h"
#include "engine/render/RectTransform.h"

namespace engine {

class Component;
class Canvas;

enum class DrawKind { Sprite, WorldLabel, Image, UILabel, OtherGraphic };

// Where an item lands in its space (world units, or canvas units in the canvas's local space).
struct Placement {
    Vector2 pivot;               // the transform's position
    Rect rect;                   // drawn rectangle relative to the pivot, scale applied, unrotated
    float rotationDegrees = 0;   // counter-clockwise about the pivot
    bool flipX = false, flipY = false;  // mirrored (negative scale, or a sprite's flips)
    Vector2 scale{1, 1};         // absolute scale applied to rect (for borders and font sizes)
};

struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    const Component* component = nullptr;  // SpriteRenderer, WorldLabel, UIImage, UILabel or Graphic
    Placement placement;
    Color color;                 // colour to draw with: tint and every canvas-group alpha applied
    float groupAlpha = 1;        // the canvas-group part of color's alpha (labels take it apart)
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
