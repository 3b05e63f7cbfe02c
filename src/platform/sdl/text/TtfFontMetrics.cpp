/*
 * Answers the engine's text measurements from FontLibrary faces, caching results in ems and
 * multiplying by the requested size on each call. Queries for advances, kerning and line values
 * first pass through Sync, which empties the caches when FontLibrary's generation moves. The
 * caches are mutable state behind const methods, with no locking.
 */
#include "platform/sdl/text/TtfFontMetrics.h"

#include <SDL_ttf.h>

#include "platform/sdl/text/FontLibrary.h"

namespace platform::sdl {

namespace {
constexpr float kReference = static_cast<float>(TtfFontMetrics::kReferencePixelSize);

// Style sits from bit 24 up and the codepoint in the low 21 bits, enough for 0x10FFFF. Style value
// 1 with 'A' (0x41) gives 0x01000041.
uint32_t AdvanceKey(char32_t codepoint, engine::FontStyle style) {
    return (static_cast<uint32_t>(style) << 24) | (static_cast<uint32_t>(codepoint) & 0x1FFFFF);
}
}  // namespace

TtfFontMetrics& TtfFontMetrics::Instance() {
    static TtfFontMetrics metrics;
    return metrics;
}

void TtfFontMetrics::Install() {
    engine::FontMetrics::SetCurrent(&Instance());
}

uint64_t TtfFontMetrics::Generation() const {
    return FontLibrary::Instance().Generation();
}

void TtfFontMetrics::Sync() const {
    uint64_t now = FontLibrary::Instance().Generation();
    if (now == generation_) return;
    generation_ = now;
    lineKnown_ = false;
    advances_.clear();
    kerning_.clear();
}

float TtfFontMetrics::Advance(char32_t codepoint, float size, engine::FontStyle style) const {
    Sync();
    uint32_t key = AdvanceKey(codepoint, style);
    if (auto it = advances_.find(key); it != advances_.end()) return it->second * size;
    TTF_Font* font = FontLibrary::Instance().FontFor(codepoint, kReferencePixelSize, style);
    // The estimate is not cached, so a font that opens later is picked up without a generation
    // change.
    if (!font) return estimate_.Advance(codepoint, size, style);
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    float ems = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0)
        ems = static_cast<float>(advance) / kReference;
    // A glyph whose metrics call fails is stored with width 0 and is not asked for again until the
    // caches are dropped.
    advances_.emplace(key, ems);
    return ems * size;
}

float TtfFontMetrics::Kerning(char32_t left, char32_t right, float size,
                              engine::FontStyle style) const {
    Sync();
    // Layout asks for every pair of every line; FreeType's answer costs far more than a lookup.
    uint64_t key = (static_cast<uint64_t>(AdvanceKey(left, style)) << 32) |
                   (static_cast<uint64_t>(right) & 0x1FFFFF);
    if (auto it = kerning_.find(key); it != kerning_.end()) return it->second * size;
    if (kerning_.size() >= kMaxKerningPairs) kerning_.clear();
    FontLibrary& library = FontLibrary::Instance();
    TTF_Font* font = library.FontFor(left, kReferencePixelSize, style);
    float ems = 0;
    // Pairs drawn from two different faces have no kerning between them.
    if (font && font == library.FontFor(right, kReferencePixelSize, style) &&
        TTF_GetFontKerning(font))
        ems = static_cast<float>(TTF_GetFontKerningSizeGlyphs32(font, left, right)) / kReference;
    kerning_.emplace(key, ems);
    return ems * size;
}

float TtfFontMetrics::Ascent(float size) const {
    Sync();
    if (!lineKnown_) {
        if (TTF_Font* font = FontLibrary::Instance().PrimaryFont(kReferencePixelSize)) {
            line_.ascent = static_cast<float>(TTF_FontAscent(font)) / kReference;
            // SDL_ttf reports descent as a negative offset below the baseline; the sign is flipped
            // to store a positive distance.
            line_.descent = static_cast<float>(-TTF_FontDescent(font)) / kReference;
            line_.lineHeight = static_cast<float>(TTF_FontLineSkip(font)) / kReference;
        }
        // Set even when no font opened, in which case line_ keeps the values it already held.
        lineKnown_ = true;
    }
    return line_.ascent * size;
}

float TtfFontMetrics::Descent(float size) const {
    // Called for its side effect: it syncs and fills line_, and the returned 0 is ignored.
    Ascent(0);
    return line_.descent * size;
}

float TtfFontMetrics::LineHeight(float size) const {
    Ascent(0);
    return line_.lineHeight * size;
}

}  // namespace platform::sdl
