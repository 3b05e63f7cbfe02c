/*
 * Puts a label's laid-out glyphs on screen, choosing a route per glyph. Draw takes the layout in
 * label units, scales it to pixels and fetches glyphs from the cache. Unrotated glyphs at their
 * rendered size are blended into the target surface when PrepareDirect allows it, and the rest go
 * through SDL as tinted textures.
 */
#include "platform/sdl/text/TextDrawer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/text/TextLabel.h"
#include "platform/sdl/text/CoverageBlender.h"
#include "platform/sdl/text/GlyphCache.h"
#include "platform/sdl/text/TtfFontMetrics.h"

namespace platform::sdl {

namespace {

// The pixel size glyphs are rendered at for an exact size: whole pixels while small, coarser
// steps when large, so a label that scales smoothly reuses a handful of renderings.
int QuantizedPixelSize(float exact) {
    // The step is 1 below 48 and grows with size: 49 has step 2 and becomes 50, 101 has step 4 and
    // becomes 100. Draw makes up the difference by scaling, 49 / 50 = 0.98. The upper limit
    // matches FontLibrary's, so the size asked for is the size opened.
    int size = static_cast<int>(std::lround(exact));
    int step = std::max(1, size / 24);
    size = (size + step / 2) / step * step;
    return std::clamp(size, 1, 512);
}

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

struct TextDrawer::DirectTarget {
    int offsetX = 0, offsetY = 0;  // the renderer's viewport origin
    PixelRect clip{};
};

TextDrawer::TextDrawer(SDL_Renderer* renderer, SDL_Surface* target)
    : renderer_(renderer), target_(target), cache_(std::make_unique<GlyphCache>(renderer)) {
    TtfFontMetrics::Install();
}

TextDrawer::~TextDrawer() = default;

void TextDrawer::ClearCache() {
    cache_->Clear();
}

size_t TextDrawer::CachedGlyphCount() const {
    return cache_->Count();
}

bool TextDrawer::PrepareDirect(DirectTarget& out) {
    if (!target_ || !CoverageBlender::Supports(target_)) return false;
    if (renderer_) {
        float sx = 1, sy = 1;
        SDL_RenderGetScale(renderer_, &sx, &sy);
        // Under a texture target or a render scale, label coordinates no longer match the
        // surface's pixels one to one.
        if (SDL_GetRenderTarget(renderer_) || sx != 1 || sy != 1) return false;
        SDL_Rect vp{0, 0, target_->w, target_->h};
        SDL_RenderGetViewport(renderer_, &vp);
        out.offsetX = vp.x;
        out.offsetY = vp.y;
        out.clip = Intersect({0, 0, target_->w, target_->h}, {vp.x, vp.y, vp.w, vp.h});
        if (SDL_RenderIsClipEnabled(renderer_)) {
            SDL_Rect c;
            SDL_RenderGetClipRect(renderer_, &c);
            // SDL gives the clip relative to the viewport: a clip at x 10 in a viewport at x 100
            // starts at surface x 110.
            out.clip = Intersect(out.clip, {vp.x + c.x, vp.y + c.y, c.w, c.h});
        }
        // What the renderer queued so far lies below this label.
        SDL_RenderFlush(renderer_);
    } else {
        out.clip = {0, 0, target_->w, target_->h};
    }
    return true;
}

void TextDrawer::Draw(const engine::TextLabel& label, const TextPlacement& p) {
    const engine::Color base = label.GetColor();
    const float alpha = base.a * p.alpha;
    if ((!renderer_ && !target_) || alpha <= 0 || p.pixelsPerUnit <= 0) return;
    const float ppu = p.pixelsPerUnit;
    // Layout works in label units, so 200 pixels at 2 pixels per unit is a box 100 wide; the check
    // above keeps the divisor positive.
    const engine::TextLayout& layout = label.Layout(p.width / ppu, p.height / ppu);
    const int visible = label.VisibleCharacterCount();
    if (layout.glyphs.empty() || visible == 0) return;
    const bool rotated = std::fabs(p.rotationDegrees) > 1e-3f;
    const float cosA = std::cos(p.rotationDegrees * engine::kDegToRad);
    const float sinA = std::sin(p.rotationDegrees * engine::kDegToRad);

    DirectTarget direct;
    const bool useDirect = !rotated && PrepareDirect(direct);
    // Locked once for all glyphs. The loop must leave through break or continue, not return, or
    // the unlock after it is skipped.
    const bool locked = useDirect && SDL_MUSTLOCK(target_) && SDL_LockSurface(target_) == 0;

    for (const engine::GlyphPlacement& g : layout.glyphs) {
        if (g.characterIndex >= visible) break;  // glyphs come in character order
        float exact = g.size * ppu;
        if (exact < 0.5f) continue;
        int pixelSize = QuantizedPixelSize(exact);
        CachedGlyph& glyph = cache_->Get(g.codepoint, pixelSize, g.style);
        if (glyph.Empty()) continue;

        // Rounding to whole pixels is drawn as is; only the coarse steps of large sizes are scaled.
        float scale = std::fabs(exact - static_cast<float>(pixelSize)) <= 0.5f
                          ? 1.0f
                          : exact / static_cast<float>(pixelSize);
        engine::Vector2 offset = label.CharacterOffset(g.characterIndex);
        // Ink rectangle in box pixels, x right and y up from the box's lower-left corner.
        float left = (g.x + offset.x) * ppu + static_cast<float>(glyph.left) * scale;
        // The cached top is negative above the baseline, so subtracting it moves up: baseline 30
        // and top -15 at scale 1 give 45.
        float top = (g.baseline + offset.y) * ppu - static_cast<float>(glyph.top) * scale;
        float w = static_cast<float>(glyph.width) * scale,
              h = static_cast<float>(glyph.height) * scale;

        // A glyph's own colour still fades with the label, because `alpha` already holds the
        // label's and the placement's alpha.
        engine::Color c = g.hasColor
                              ? engine::Color{g.color.r, g.color.g, g.color.b, g.color.a * alpha}
                              : engine::Color{base.r, base.g, base.b, alpha};
        c = {c.r * p.tint.r, c.g * p.tint.g, c.b * p.tint.b, c.a};
        if (useDirect && scale == 1.0f) {
            // Blend takes surface coordinates, so the viewport origin is added here; SDL's copies
            // below add it themselves.
            int x = static_cast<int>(std::lround(p.originX + left)) + direct.offsetX;
            int y = static_cast<int>(std::lround(p.originY - top)) + direct.offsetY;
            CoverageBlender::Blend(target_, direct.clip, x, y, glyph.coverage.data(), glyph.width,
                                   glyph.height,
                                   {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)});
            continue;
        }
        SDL_Texture* texture = cache_->TextureOf(glyph);
        if (!texture) continue;
        // Modulation stays on the texture, which all uses of this glyph share, so it is set before
        // each copy.
        SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
        SDL_SetTextureAlphaMod(texture, ToByte(c.a));
        if (!rotated) {
            SDL_FRect dst{p.originX + left, p.originY - top, w, h};
            if (scale == 1.0f) {
                // Whole pixels keep unscaled glyphs crisp.
                dst.x = std::round(dst.x);
                dst.y = std::round(dst.y);
            }
            SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
            continue;
        }
        // Turns the ink's centre about the box corner, then lets SDL spin the quad about its own
        // centre. At 90 degrees a centre of (10, 0) lands 10 pixels above the origin.
        float cx = left + w * 0.5f, cy = top - h * 0.5f;
        float sx = p.originX + cx * cosA - cy * sinA;
        float sy = p.originY - (cx * sinA + cy * cosA);
        SDL_FRect dst{sx - w * 0.5f, sy - h * 0.5f, w, h};
        // SDL turns clockwise on screen; the engine's angles turn counter-clockwise.
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, -p.rotationDegrees, nullptr,
                          SDL_FLIP_NONE);
    }
    if (locked) SDL_UnlockSurface(target_);
}

}  // namespace platform::sdl
