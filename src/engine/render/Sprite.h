#pragma once
// A picture asset as sprites and UI images use it: an image file (PNG, or SVG vector art that the
// backend rasterises at the size it is drawn), its pixels per world unit, nine-slice borders and
// pivot. A value type: copying a sprite copies the reference to the file, not pixels.
#include <string>

#include "engine/core/Math.h"

namespace engine {

struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;  // in image pixels
    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    bool operator==(const SpriteBorder&) const = default;
};

struct Sprite {
    std::string path;  // relative to the asset folder, or absolute
    float pixelsPerUnit =
        100;              // image pixels per world unit; UI images: 100 means 1 px = 1 canvas unit
    SpriteBorder border;  // nine-slice insets
    Vector2 pivot{0.5f, 0.5f};  // where the transform's position sits, as a fraction of the size

    bool IsEmpty() const { return path.empty(); }
    bool IsVector() const;  // an SVG file
    bool operator==(const Sprite&) const = default;

    // A sprite of the file at `path` with default settings.
    static Sprite FromFile(std::string path, float pixelsPerUnit = 100) {
        Sprite s;
        s.path = std::move(path);
        s.pixelsPerUnit = pixelsPerUnit;
        return s;
    }
};

}  // namespace engine
