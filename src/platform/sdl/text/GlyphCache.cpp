/*
 * Renders a character once through SDL_ttf, trims it to its inked rectangle and keeps the alpha
 * bytes as a coverage mask. Get looks a glyph up and falls back to Render; TextureOf later turns a
 * mask into a white texture the cache owns. The whole cache is dropped when the font generation
 * changes or the size limit is reached, so a reference from Get holds only until the next Clear,
 * which a later Get may trigger.
 */
#include "platform/sdl/text/GlyphCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include "platform/sdl/text/FontLibrary.h"

namespace platform::sdl {

namespace {

// Pixel size starts at bit 32, style at bit 24, and the codepoint takes the low 21 bits, enough
// for Unicode's last value 0x10FFFF. Size 24, style 0 and 'A' (0x41) give 0x1800000041.
uint64_t KeyOf(char32_t codepoint, int pixelSize, engine::FontStyle style) {
    return (static_cast<uint64_t>(pixelSize) << 32) | (static_cast<uint64_t>(style) << 24) |
           (static_cast<uint64_t>(codepoint) & 0x1FFFFF);
}

struct InkBox {
    int x0, y0, x1, y1;  // inclusive; x1 < x0 when there is no ink
};

InkBox FindInk(const SDL_Surface* s) {
    // Starts inverted, so the first inked pixel sets all four edges and a blank surface keeps x1
    // at -1, below x0.
    InkBox box{s->w, s->h, -1, -1};
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            if (x < box.x0) box.x0 = x;
            if (x > box.x1) box.x1 = x;
            if (y < box.y0) box.y0 = y;
            if (y > box.y1) box.y1 = y;
        }
    }
    return box;
}

}  // namespace

GlyphCache::~GlyphCache() {
    Clear();
}

void GlyphCache::Clear() {
    for (auto& [key, glyph] : glyphs_)
        if (glyph.texture) SDL_DestroyTexture(glyph.texture);
    glyphs_.clear();
}

CachedGlyph& GlyphCache::Get(char32_t codepoint, int pixelSize, engine::FontStyle style) {
    uint64_t generation = FontLibrary::Instance().Generation();
    // Checked before the lookup, since a hit could otherwise come from a replaced font.
    if (generation != fontGeneration_) {
        Clear();
        fontGeneration_ = generation;
    }
    uint64_t key = KeyOf(codepoint, pixelSize, style);
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
    if (glyphs_.size() >= kMaxGlyphs) Clear();
    return glyphs_.emplace(key, Render(codepoint, pixelSize, style)).first->second;
}

CachedGlyph GlyphCache::Render(char32_t codepoint, int pixelSize, engine::FontStyle style) {
    CachedGlyph glyph;
    TTF_Font* font = FontLibrary::Instance().FontFor(codepoint, pixelSize, style);
    // Get stores this empty glyph too, so a failure is not retried until the cache is cleared.
    if (!font) return glyph;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return glyph;
    SDL_Surface* rendered =
        TTF_RenderGlyph32_Blended(font, codepoint, SDL_Color{255, 255, 255, 255});
    if (!rendered) return glyph;
    SDL_Surface* argb = rendered->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? rendered
                            : SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    // Frees the source when conversion made a copy or failed; when no conversion was needed, the
    // single surface is freed at the end.
    if (argb != rendered) SDL_FreeSurface(rendered);
    if (!argb) return glyph;

    InkBox ink = FindInk(argb);
    if (ink.x1 >= ink.x0) {
        glyph.width = ink.x1 - ink.x0 + 1;
        glyph.height = ink.y1 - ink.y0 + 1;
        glyph.coverage.resize(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
        for (int y = 0; y < glyph.height; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(
                static_cast<const Uint8*>(argb->pixels) + (ink.y0 + y) * argb->pitch);
            for (int x = 0; x < glyph.width; ++x)
                glyph.coverage[static_cast<size_t>(y * glyph.width + x)] =
                    static_cast<uint8_t>(row[ink.x0 + x] >> 24);
        }
        // SDL_ttf puts the pen at the surface's left edge unless the glyph reaches left of it, and
        // the baseline at the font's ascent.
        glyph.left = (minx < 0 ? minx : 0) + ink.x0;
        // Ink starting at row 5 with an ascent of 20 gives -15, that is 15 pixels above the
        // baseline.
        glyph.top = ink.y0 - TTF_FontAscent(font);
    }
    SDL_FreeSurface(argb);
    return glyph;
}

SDL_Texture* GlyphCache::TextureOf(CachedGlyph& glyph) {
    if (glyph.texture || glyph.Empty() || !renderer_) return glyph.texture;
    SDL_Surface* white =
        SDL_CreateRGBSurfaceWithFormat(0, glyph.width, glyph.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!white) return nullptr;
    for (int y = 0; y < glyph.height; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(white->pixels) + y * white->pitch);
        // White pixels let the colour modulation at draw time supply the whole colour, while
        // coverage stays in alpha.
        for (int x = 0; x < glyph.width; ++x)
            row[x] = (static_cast<Uint32>(glyph.coverage[static_cast<size_t>(y * glyph.width + x)])
                      << 24) |
                     0xFFFFFFu;
    }
    glyph.texture = SDL_CreateTextureFromSurface(renderer_, white);
    SDL_FreeSurface(white);
    if (glyph.texture) SDL_SetTextureBlendMode(glyph.texture, SDL_BLENDMODE_BLEND);
    return glyph.texture;
}

}  // namespace platform::sdl
