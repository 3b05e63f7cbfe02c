#pragma once
// Glyphs keyed by pixel size, style and codepoint, rendered once by SDL2_ttf and cropped to their
// ink: an 8-bit coverage mask for blending straight into a surface, and (made on first need) a
// white texture for the renderer's own copies, tinted at draw time. Main thread only.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/text/RichText.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

struct CachedGlyph {
    std::vector<uint8_t> coverage;  // width x height, empty: nothing to draw (no ink or no font)
    int left = 0;                   // ink's left edge from the pen position, pixels
    int top = 0;  // ink's top edge from the baseline, pixels, y down (negative: above)
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;  // see GlyphCache::TextureOf
    bool Empty() const { return coverage.empty(); }
};

class GlyphCache {
public:
    explicit GlyphCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~GlyphCache();
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // The glyph of `codepoint` at `pixelSize`, rendered on first request.
    CachedGlyph& Get(char32_t codepoint, int pixelSize, engine::FontStyle style);
    // The glyph as a white texture with blending on (made once; nullptr for an empty glyph).
    SDL_Texture* TextureOf(CachedGlyph& glyph);
    // Destroys every glyph and texture.
    void Clear();
    size_t Count() const { return glyphs_.size(); }

    // More glyphs than this and the cache starts over (a scale animation can ask for many sizes).
    static constexpr size_t kMaxGlyphs = 4096;

private:
    CachedGlyph Render(char32_t codepoint, int pixelSize, engine::FontStyle style);

    SDL_Renderer* renderer_;
    uint64_t fontGeneration_ = 0;
    std::unordered_map<uint64_t, CachedGlyph> glyphs_;
};

}  // namespace platform::sdl
