/*
 * Turns the font setting and region into at most two usable faces, then hands out SDL_ttf fonts
 * opened from them by size and style. The setters store file-level state and reset the library
 * when what it resolved from has changed; the next font request resolves again. Slot 0 answers
 * first, and slot 1 is asked for characters it lacks. The library owns the fonts, so callers must
 * not close them or keep them across a reset.
 */
#include "platform/sdl/text/FontLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace platform::sdl {

namespace {

std::string g_fontFileSetting;
bool g_settingGiven = false;
FontRegion g_region = FontRegion::Japanese;

constexpr int kMinPixelSize = 1;
constexpr int kMaxPixelSize = 512;

std::string Describe(const FontFace& face) {
    return face.file + " #" + std::to_string(face.index);
}

// Opens the face at a throwaway size, so an unusable file is rejected before it takes a slot.
// `error` is written only on failure.
bool CanOpen(const FontFace& face, std::string& error) {
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), 16, face.index);
    if (!font) {
        error = TTF_GetError();
        return false;
    }
    TTF_CloseFont(font);
    return true;
}

}  // namespace

FontLibrary& FontLibrary::Instance() {
    static FontLibrary library;
    return library;
}

FontLibrary::~FontLibrary() {
    CloseAll();
}

void FontLibrary::CloseAll() {
    // After TTF_Quit the faces went with the library: closing them then would crash.
    if (TTF_WasInit())
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
    fonts_.clear();
}

void FontLibrary::SetFontFile(std::string path) {
    g_fontFileSetting = std::move(path);
    g_settingGiven = !g_fontFileSetting.empty();
    FontLibrary& library = Instance();
    // Compares effective settings, so naming the file already in use keeps its open fonts. Before
    // the first resolve there is nothing to drop.
    if (library.resolved_ && library.resolvedSetting_ != FontFileSetting()) library.Reset();
}

void FontLibrary::SetRegion(FontRegion region) {
    g_region = region;
    FontLibrary& library = Instance();
    if (library.resolved_ && library.resolvedRegion_ != region) library.Reset();
}

FontRegion FontLibrary::Region() {
    return g_region;
}

std::string FontLibrary::FontFileSetting() {
    if (g_settingGiven) return g_fontFileSetting;
    const char* env = std::getenv("LUMIVALE_FONT");
    return env ? std::string(env) : std::string();
}

void FontLibrary::Reset() {
    CloseAll();
    resolved_ = false;
    sourceCount_ = 0;
    // GlyphCache compares this number and discards glyphs drawn from the closed fonts.
    ++generation_;
}

void FontLibrary::Resolve() {
    if (resolved_) return;
    // Set before the work, so a failed start or an empty result is not retried for each glyph;
    // Reset clears it.
    resolved_ = true;
    sourceCount_ = 0;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        engine::Log::Write(std::string("font: SDL_ttf failed to start: ") + TTF_GetError());
        return;
    }
    resolvedSetting_ = FontFileSetting();
    resolvedRegion_ = g_region;

    Source fallback;
    std::string error;
    DefaultFaces defaults = FontLocator::FindDefaults(resolvedRegion_);
    if (defaults.regular && CanOpen(*defaults.regular, error)) {
        fallback.regular = *defaults.regular;
        fallback.valid = true;
        if (defaults.bold && CanOpen(*defaults.bold, error)) fallback.bold = defaults.bold;
    } else {
        engine::Log::Write("font: no installed font covers Japanese, English and Chinese text");
    }

    if (!resolvedSetting_.empty()) {
        FontFace chosen{resolvedSetting_, 0};
        if (CanOpen(chosen, error)) {
            sources_[sourceCount_++] = Source{chosen, std::nullopt, true};
        } else {
            engine::Log::Write(
                "font: cannot open \"" + resolvedSetting_ + "\" (" + error + "), using " +
                (fallback.valid ? Describe(fallback.regular) : std::string("no font")));
        }
    }
    // Behind a usable chosen file this lands in slot 1; otherwise it becomes slot 0 and the only
    // source.
    if (fallback.valid) sources_[sourceCount_++] = fallback;
}

TTF_Font* FontLibrary::Open(int sourceIndex, int pixelSize, engine::FontStyle style) {
    // Clamping before building the key lets sizes 600 and 512 share one font. The size then fits
    // the low 32 bits, with style from bit 32 and source from bit 40.
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    uint64_t key = (static_cast<uint64_t>(sourceIndex) << 40) |
                   (static_cast<uint64_t>(style) << 32) | static_cast<uint64_t>(pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;

    const Source& source = sources_[sourceIndex];
    bool bold = engine::HasFlag(style, engine::FontStyle::Bold);
    const FontFace& face = bold && source.bold ? *source.bold : source.regular;
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), pixelSize, face.index);
    if (!font) {
        engine::Log::Write("font: cannot open " + Describe(face) + ": " + TTF_GetError());
        // Remembering the failure stops the open and the log line from repeating for this key.
        fonts_[key] = nullptr;
        return nullptr;
    }
    int ttfStyle = TTF_STYLE_NORMAL;
    // Style is state on the font handle, which is why it is part of the key. A real bold face must
    // not be emboldened again.
    if (bold && !source.bold) ttfStyle |= TTF_STYLE_BOLD;
    if (engine::HasFlag(style, engine::FontStyle::Italic)) ttfStyle |= TTF_STYLE_ITALIC;
    TTF_SetFontStyle(font, ttfStyle);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

TTF_Font* FontLibrary::PrimaryFont(int pixelSize, engine::FontStyle style) {
    Resolve();
    if (sourceCount_ == 0) return nullptr;
    return Open(0, pixelSize, style);
}

TTF_Font* FontLibrary::FontFor(char32_t codepoint, int pixelSize, engine::FontStyle style) {
    Resolve();
    if (sourceCount_ == 0) return nullptr;
    TTF_Font* primary = Open(0, pixelSize, style);
    // With a single source its font is returned unchecked, null included, as there is nothing else
    // to ask.
    if (sourceCount_ == 1 || (primary && TTF_GlyphIsProvided32(primary, codepoint))) return primary;
    TTF_Font* fallback = Open(1, pixelSize, style);
    if (fallback && TTF_GlyphIsProvided32(fallback, codepoint)) return fallback;
    return primary ? primary : fallback;
}

std::optional<FontFace> FontLibrary::ActiveFace() {
    Resolve();
    if (sourceCount_ == 0) return std::nullopt;
    return sources_[0].regular;
}

}  // namespace platform::sdl
