#include "platform/sdl/text/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace platform::sdl {

namespace {

struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The preferred family first, per region. Every regional face of the pan-CJK collection maps the
// same characters, so each list falls back through the others the same way.
constexpr const char* kJapaneseFamilies[] = {"Noto Sans CJK JP", "Noto Sans CJK TC",
                                             "Noto Sans CJK SC", "Noto Sans JP", "Noto Sans TC"};
constexpr const char* kTraditionalChineseFamilies[] = {
    "Noto Sans CJK TC", "Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Sans TC", "Noto Sans JP"};

bool Covers(FcPattern* font) {
    FcCharSet* set = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &set) != FcResultMatch || !set) return false;
    for (const char32_t* c = FontLocator::ProbeCharacters(); *c; ++c)
        if (!FcCharSetHasChar(set, static_cast<FcChar32>(*c))) return false;
    return true;
}

std::optional<FontFace> FaceOf(FcPattern* font) {
    FcChar8* file = nullptr;
    int index = 0;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return std::nullopt;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    return FontFace{reinterpret_cast<const char*>(file), index};
}

std::optional<FontFace> MatchFamily(FcConfig* config, const char* family, bool bold) {
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SPACING, FC_PROPORTIONAL);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern match(FcFontMatch(config, pattern.get(), &result));
    if (!match || result != FcResultMatch || !Covers(match.get())) return std::nullopt;
    // fontconfig substitutes freely; only accept a bold match that really is bold.
    int weight = 0;
    if (bold && (FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight) != FcResultMatch ||
                 weight < FC_WEIGHT_BOLD))
        return std::nullopt;
    return FaceOf(match.get());
}

// Any face whose character set holds every probe character.
std::optional<FontFace> AnyCoveringFace(FcConfig* config) {
    std::unique_ptr<FcCharSet, CharSetDeleter> chars(FcCharSetCreate());
    for (const char32_t* c = FontLocator::ProbeCharacters(); *c; ++c)
        FcCharSetAddChar(chars.get(), static_cast<FcChar32>(*c));
    Pattern pattern(FcPatternCreate());
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, chars.get());
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
        FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    if (!sorted) return std::nullopt;
    for (int i = 0; i < sorted->nfont; ++i) {
        Pattern font(FcFontRenderPrepare(config, pattern.get(), sorted->fonts[i]));
        if (font && Covers(font.get())) return FaceOf(font.get());
    }
    return std::nullopt;
}

}  // namespace

const char32_t* FontLocator::ProbeCharacters() {
    return U"あア天照開門繁體中文Ag";
}

DefaultFaces FontLocator::FindDefaults(FontRegion region) {
    // A configuration of our own, dropped after the lookup: fontconfig's process-wide one is never
    // freed and would stay behind as a leak in every sanitizer run.
    DefaultFaces found;
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) return found;
    const auto& families =
        region == FontRegion::TraditionalChinese ? kTraditionalChineseFamilies : kJapaneseFamilies;
    for (const char* family : families) {
        if (auto face = MatchFamily(config.get(), family, false)) {
            found.regular = face;
            // Bold from the same family only; otherwise the regular face is drawn with a synthetic
            // bold.
            found.bold = MatchFamily(config.get(), family, true);
            return found;
        }
    }
    found.regular = AnyCoveringFace(config.get());
    return found;
}

}  // namespace platform::sdl
