#pragma once
// Finds font files through fontconfig. The game's texts mix Japanese, English and Traditional
// Chinese, so the default face must cover all three: Noto Sans CJK's Japanese face, or failing
// that any installed face whose character set holds the probe characters.
#include <optional>
#include <string>

namespace platform::sdl {

struct FontFace {
    std::string file;
    int index = 0;  // face inside a collection (.ttc)
    bool operator==(const FontFace&) const = default;
};

struct DefaultFaces {
    std::optional<FontFace> regular;  // none: no installed face covers the probe characters
    std::optional<FontFace> bold;     // the same family's bold face, if installed
};

class FontLocator {
public:
    // The default faces for regular and bold text.
    static DefaultFaces FindDefaults();
    // Characters every default face must provide: kana, Japanese and Traditional Chinese
    // ideographs and Latin letters.
    static const char32_t* ProbeCharacters();
};

}  // namespace platform::sdl
