#pragma once
// Finds font files through fontconfig. The game's texts mix Japanese, English and Traditional
// Chinese, so the default face must cover all three: Noto Sans CJK, or failing that any installed
// face whose character set holds the probe characters. The collection's faces share their
// characters but draw them in each region's forms (Traditional Chinese centres "。" and shapes
// several ideographs its own way), so the face is picked for the region of the text.
#include <optional>
#include <string>

namespace platform::sdl {

struct FontFace {
    std::string file;
    int index = 0;  // face inside a collection (.ttc)
    bool operator==(const FontFace&) const = default;
};

// Whose glyph forms CJK text is drawn in.
enum class FontRegion { Japanese, TraditionalChinese };

struct DefaultFaces {
    std::optional<FontFace> regular;  // none: no installed face covers the probe characters
    std::optional<FontFace> bold;     // the same family's bold face, if installed
};

class FontLocator {
public:
    // The default faces for regular and bold text in `region`: that region's face of the
    // collection first, then the others.
    static DefaultFaces FindDefaults(FontRegion region = FontRegion::Japanese);
    // Characters every default face must provide: kana, Japanese and Traditional Chinese
    // ideographs and Latin letters.
    static const char32_t* ProbeCharacters();
};

}  // namespace platform::sdl
