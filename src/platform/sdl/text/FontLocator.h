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

class FontLocator {
public:
    // The default face for regular (or, with `bold`, bold) text; none when fontconfig finds no
    // face that covers the probe characters.
    static std::optional<FontFace> FindDefault(bool bold);
    // Characters every default face must provide: kana, Japanese and Traditional Chinese
    // ideographs and Latin letters.
    static const char32_t* ProbeCharacters();
};

}  // namespace platform::sdl
