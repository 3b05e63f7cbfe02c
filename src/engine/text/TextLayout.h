#pragma once
// Per-character layout of styled runs inside a box. Coordinates are label units with the origin at
// the box's lower-left corner, x to the right and y up; each glyph gets its pen position on its
// line's baseline. Lines wrap at the box width: between any two wide (CJK) characters, and at
// spaces for other scripts; a word longer than the box breaks where it overflows.
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/FontMetrics.h"
#include "engine/text/RichText.h"

namespace engine {

enum class HorizontalAlignment : uint8_t { Left, Center, Right };
enum class VerticalAlignment : uint8_t { Top, Middle, Bottom };

struct LayoutSettings {
    float fontSize = 36;
    float boxWidth = 0;  // <= 0 or wordWrap false: no wrapping
    float boxHeight = 0;
    HorizontalAlignment horizontal = HorizontalAlignment::Left;
    VerticalAlignment vertical = VerticalAlignment::Top;
    bool wordWrap = true;
    float lineSpacing = 0;  // extra space between lines, in ems of the label's font size
    bool operator==(const LayoutSettings&) const = default;
};

struct GlyphPlacement {
    char32_t codepoint = 0;
    int characterIndex = 0;  // index among the label's characters (tags excluded)
    float x = 0;             // pen position
    float baseline = 0;
    float size = 0;  // em size of this glyph's run
    float advance = 0;
    FontStyle style = FontStyle::Normal;
    bool hasColor = false;  // false: drawn in the label's colour
    Color color;
};

struct TextLayout {
    std::vector<GlyphPlacement> glyphs;  // drawable characters only (no spaces, no line breaks)
    int lineCount = 0;
    float contentWidth = 0;   // widest line, trailing spaces excluded
    float contentHeight = 0;  // all lines, first ascent to last descent
};

// Lays out `text` with `settings` and `metrics`.
TextLayout LayOutText(const RichText& text, const LayoutSettings& settings,
                      const FontMetrics& metrics);

}  // namespace engine
