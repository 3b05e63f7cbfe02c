#pragma once
// Draws engine text labels with an SDL_Renderer: per-character layout from the label, glyphs
// rendered once by SDL2_ttf and cached (coverage masks, textures on demand), then put on screen
// per frame in the label's colour and alpha. Main thread only (SDL renderers are not thread-safe).
//
// Contract for the caller (the renderer, once per label in draw order):
//  - Coordinates are SDL screen pixels: x to the right, y DOWN, (0, 0) the top-left of the target.
//  - originX/originY: where the label box's lower-left corner lands on screen, i.e. the local
//  corner
//    (box left, box bottom) put through the label's transform. The text is laid out inside the box
//    from that corner: box-right is +x and box-up is -y on screen when rotationDegrees is 0.
//  - width/height: the box size in screen pixels (unrotated). Wrapping and alignment use it.
//  - pixelsPerUnit: screen pixels per label unit (font size, box and per-character offsets are in
//    label units: canvas units for UI labels, world units for world labels). Box size in label
//    units is width / pixelsPerUnit.
//  - rotationDegrees: counter-clockwise as seen on screen (the engine's z rotation), about the
//    origin corner.
//  - alpha: multiplies the label colour's alpha (canvas groups); 0 draws nothing.
// The label's own colour, max visible characters and character offsets are read from the label.
//
// Speed: give the constructor the surface a software renderer draws into, and unrotated glyphs are
// blended straight into it (after flushing the renderer's queue, so draw order holds), honouring
// the renderer's viewport and clip rectangle. Rotated labels, a render target texture or a render
// scale fall back to renderer copies, as does everything without the surface; SDL's software
// copies with colour or alpha modulation (any label that is not opaque white) cost several times
// more.
#include <cstddef>
#include <memory>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
class TextLabel;
}

namespace platform::sdl {

class GlyphCache;

struct TextPlacement {
    float originX = 0, originY = 0;  // screen pixels (y down) of the box's lower-left corner
    float width = 0, height = 0;     // box size in screen pixels
    float pixelsPerUnit = 1;         // screen pixels per label unit
    float rotationDegrees = 0;       // counter-clockwise on screen, about the origin
    float alpha = 1;                 // canvas-group multiplier of the label colour's alpha
    engine::Color tint{1, 1, 1,
                       1};  // multiplies every glyph's colour (the light a label stands in)
};

class TextDrawer {
public:
    // Binds to `renderer` and, optionally, to `target`, the surface a software `renderer` was made
    // on (neither owned; both must outlive the drawer). Also installs the SDL2_ttf font metrics as
    // the engine's current metrics, so label layout queries match what is drawn.
    explicit TextDrawer(SDL_Renderer* renderer, SDL_Surface* target = nullptr);
    ~TextDrawer();
    TextDrawer(const TextDrawer&) = delete;
    TextDrawer& operator=(const TextDrawer&) = delete;

    // Draws `label` at `placement`. Glyphs missing from the cache are rendered on first use.
    void Draw(const engine::TextLabel& label, const TextPlacement& placement);

    // Drops every cached glyph texture (e.g. after the renderer lost its textures).
    void ClearCache();
    // Glyph textures held now (tests and benchmarks).
    size_t CachedGlyphCount() const;

private:
    struct DirectTarget;
    // Whether glyphs of an unrotated label can go straight into the target now; fills `out`.
    bool PrepareDirect(DirectTarget& out);

    SDL_Renderer* renderer_;
    SDL_Surface* target_;
    std::unique_ptr<GlyphCache> cache_;
};

}  // namespace platform::sdl
