#pragma once
// The process's fonts: the chosen font file (the --font setting, else LUMIVALE_FONT, else the
// fontconfig default), opened by SDL2_ttf at each pixel size in use. Characters the chosen font
// lacks are taken from the default face, so a custom Latin-only font still shows CJK text.
// Main thread only.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "engine/text/RichText.h"
#include "platform/sdl/text/FontLocator.h"

// SDL2_ttf's handle, declared as SDL_ttf.h does so this header stays free of SDL includes.
typedef struct _TTF_Font TTF_Font;

namespace platform::sdl {

class FontLibrary {
public:
    // The process-wide library; SDL2_ttf starts on first use.
    static FontLibrary& Instance();

    // Names the font file to use instead of the default (empty: back to LUMIVALE_FONT or the
    // default). A missing or unreadable file is logged and the default face is used.
    static void SetFontFile(std::string path);
    // The font file the setting names: the setter's value, else $LUMIVALE_FONT, else empty.
    static std::string FontFileSetting();
    // Draws CJK text in `region`'s forms from now on (default Japanese); the library re-resolves
    // its faces, and glyph caches follow through Generation().
    static void SetRegion(FontRegion region);
    static FontRegion Region();

    // The font for `codepoint` at `pixelSize` in `style`: the chosen face, or the default face
    // when the chosen one lacks the character. nullptr only when no font could be opened at all.
    TTF_Font* FontFor(char32_t codepoint, int pixelSize, engine::FontStyle style);
    // The chosen face at `pixelSize` (line metrics come from it).
    TTF_Font* PrimaryFont(int pixelSize, engine::FontStyle style = engine::FontStyle::Normal);

    // The face in use for regular text (after fallback from a bad setting).
    std::optional<FontFace> ActiveFace();
    // Changes whenever the face in use changes.
    uint64_t Generation() const { return generation_; }

    // Closes every open font; the next use resolves the setting again.
    void Reset();

    ~FontLibrary();

private:
    FontLibrary() = default;
    struct Source {
        FontFace regular;
        std::optional<FontFace> bold;  // a real bold face; else bold is synthesised
        bool valid = false;
    };
    // Which sources serve text: [0] the chosen face, [1] the default face behind it.
    void Resolve();
    TTF_Font* Open(int sourceIndex, int pixelSize, engine::FontStyle style);
    void CloseAll();

    bool resolved_ = false;
    Source sources_[2];
    int sourceCount_ = 0;
    std::string resolvedSetting_;
    FontRegion resolvedRegion_ = FontRegion::Japanese;
    uint64_t generation_ = 1;
    // key: source, style, pixel size
    std::map<uint64_t, TTF_Font*> fonts_;
};

}  // namespace platform::sdl
