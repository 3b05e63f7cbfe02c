#pragma once
// A label's text split into styled runs. Recognised tags style the runs and are never characters:
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=#RGBA> <color=name> ... </color>
//   <b> ... </b>   <i> ... </i>
//   <size=N> (label units)  <size=N%> (of the label size)  <size=+N> <size=-N> ... </size>
// Tags nest; a closing tag ends the innermost open one of its kind. Anything that is not a
// well-formed known tag (a lone "<", "<foo>", "<color=nonsense>") stays in the text as characters.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Bit flags of a run's face.
enum class FontStyle : uint8_t { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };
constexpr FontStyle operator|(FontStyle a, FontStyle b) {
    return static_cast<FontStyle>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr bool HasFlag(FontStyle style, FontStyle flag) {
    return (static_cast<uint8_t>(style) & static_cast<uint8_t>(flag)) != 0;
}

// How a run's size relates to the label's font size.
struct SizeSpec {
    enum class Mode : uint8_t { Inherit, Absolute, Percent, Relative };
    Mode mode = Mode::Inherit;
    float value = 0;
    // The run's font size for a label of font size `base`; never negative.
    float Resolve(float base) const;
    bool operator==(const SizeSpec&) const = default;
};

struct TextStyle {
    FontStyle fontStyle = FontStyle::Normal;
    bool hasColor = false;  // false: the label's colour
    Color color;            // a <color> tag's colour when hasColor
    SizeSpec size;
    bool operator==(const TextStyle&) const = default;
};

struct TextRun {
    std::u32string text;  // codepoints, tags removed
    TextStyle style;
};

struct RichText {
    std::vector<TextRun> runs;
    int characterCount = 0;  // codepoints over all runs (spaces and line breaks count; tags do not)
    // The characters without their styling.
    std::u32string PlainText() const;
};

// Splits `utf8` into styled runs. With `parseTags` false every character is literal text.
RichText ParseRichText(std::string_view utf8, bool parseTags = true);

// A colour from "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a name (red, green, blue, white, black,
// yellow, orange, purple, cyan, magenta, grey, gray); false when `spec` is none of those.
bool ParseTagColor(std::string_view spec, Color& out);

}  // namespace engine
