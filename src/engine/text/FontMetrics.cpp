#include "engine/text/FontMetrics.h"

namespace engine {

namespace {
const FontMetrics* g_current = nullptr;
}

const FontMetrics& FontMetrics::Current() {
    static const EstimatedFontMetrics estimate;
    return g_current ? *g_current : estimate;
}

void FontMetrics::SetCurrent(const FontMetrics* metrics) {
    g_current = metrics;
}

float EstimatedFontMetrics::Advance(char32_t codepoint, float size, FontStyle style) const {
    if (codepoint == U'\n' || codepoint == U'\r') return 0;
    float em = IsWideCharacter(codepoint) ? 1.0f : 0.55f;
    if (HasFlag(style, FontStyle::Bold)) em *= 1.05f;
    return em * size;
}

bool IsWideCharacter(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) ||  // hangul jamo
           (c >= 0x2E80 && c <= 0x303F) ||  // CJK radicals, symbols and punctuation
           (c >= 0x3040 && c <= 0x33FF) ||  // kana, bopomofo, compatibility
           (c >= 0x3400 && c <= 0x4DBF) ||  // extension A
           (c >= 0x4E00 && c <= 0x9FFF) ||  // unified ideographs
           (c >= 0xA960 && c <= 0xA97F) ||  // hangul jamo extended
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||
           (c >= 0x20000 && c <= 0x3FFFD);  // supplementary ideographs
}

}  // namespace engine
