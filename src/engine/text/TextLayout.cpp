/*
 * Turns styled runs into positioned glyphs. MakeItems flattens the runs into one list with
 * advances and kerning, and BreakLines cuts that list into index ranges. LayOutText then goes over
 * the lines twice: first to measure widths and baselines, then to place glyphs. The measuring has
 * to be complete before placing starts, because middle and bottom alignment need the height of all
 * lines.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <string_view>

namespace engine {

namespace {

// One per character, spaces and line breaks included, so characterIndex equals the item's place in
// the list.
struct Item {
    char32_t codepoint;
    int characterIndex;
    float size;
    FontStyle style;
    bool hasColor;
    Color color;
    float advance;
    float kernBefore;  // kerning against the previous item when both sit on one line
};

struct Line {
    size_t begin, end;  // items [begin, end), the line break itself excluded
};

// Slack in label units for rounding in the summed advances: a line that exceeds the box by less
// than this still fits.
constexpr float kFitTolerance = 1e-4f;

bool IsSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x00A0;
}
bool IsLineBreak(char32_t c) {
    return c == U'\n';
}
bool IsDrawable(char32_t c) {
    // Control characters below 0x20, the line break among them, and 0x7F give no glyph.
    return c >= 0x20 && c != 0x7F && !IsSpace(c);
}

// Punctuation that must not begin a line (it moves down with the character before it).
bool MustNotStartLine(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"、。，．,.!?！？:;：；)）]］}"
        U"｝」』】〉》〕〙〗’”…ー・ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々";
    return kSet.find(c) != std::u32string_view::npos;
}

// Opening brackets that must not end a line.
bool MustNotEndLine(char32_t c) {
    static constexpr std::u32string_view kSet = U"(（[［{｛「『【〈《〔〘〖‘“";
    return kSet.find(c) != std::u32string_view::npos;
}

std::vector<Item> MakeItems(const RichText& text, const LayoutSettings& s, const FontMetrics& m) {
    std::vector<Item> items;
    items.reserve(static_cast<size_t>(text.characterCount));
    int index = 0;
    for (const auto& run : text.runs) {
        float size = run.style.size.Resolve(s.fontSize);
        for (char32_t cp : run.text) {
            float advance = 0;
            // A tab is as wide as four spaces wherever it stands; there are no tab stops.
            if (cp == U'\t')
                advance = m.Advance(U' ', size, run.style.fontStyle) * 4;
            else if (cp >= 0x20 && cp != 0x7F)
                advance = m.Advance(cp, size, run.style.fontStyle);
            float kern = 0;
            // Kerning needs both characters in the same size and face, but reaches across runs
            // that differ in colour alone. A space or line break between two characters leaves
            // them unkerned.
            if (!items.empty()) {
                const Item& prev = items.back();
                if (prev.size == size && prev.style == run.style.fontStyle &&
                    IsDrawable(prev.codepoint) && IsDrawable(cp))
                    kern = m.Kerning(prev.codepoint, cp, size, run.style.fontStyle);
            }
            items.push_back({cp, index++, size, run.style.fontStyle, run.style.hasColor,
                             run.style.color, advance, kern});
        }
    }
    return items;
}

// Whether a line may break between items[i] and items[i + 1].
bool CanBreakAfter(const std::vector<Item>& items, size_t i) {
    if (i + 1 >= items.size()) return false;
    char32_t here = items[i].codepoint, next = items[i + 1].codepoint;
    // In a row of spaces only the last one allows a break, so the whole row stays on the upper
    // line.
    if (IsSpace(here)) return !IsSpace(next);
    if (IsSpace(next)) return false;  // the break comes after the spaces
    // Two narrow characters side by side belong to one word; a single wide neighbour is enough to
    // allow a break.
    if (!IsWideCharacter(here) && !IsWideCharacter(next)) return false;
    return !MustNotStartLine(next) && !MustNotEndLine(here);
}

float WidthOf(const std::vector<Item>& items, size_t begin, size_t end) {
    float w = 0;
    // The first item's kerning refers to a character on the line before, so it is left out.
    for (size_t i = begin; i < end; ++i)
        w += items[i].advance + (i > begin ? items[i].kernBefore : 0);
    return w;
}

std::vector<Line> BreakLines(const std::vector<Item>& items, const LayoutSettings& s) {
    std::vector<Line> lines;
    bool wrap = s.wordWrap && s.boxWidth > 0;
    // Where breakAt equals lineStart, the current line has had no opportunity yet.
    size_t lineStart = 0,
           breakAt = 0;  // breakAt: first item of the next line at the last opportunity
    float width = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (IsLineBreak(item.codepoint)) {
            lines.push_back({lineStart, i});
            lineStart = breakAt = i + 1;
            width = 0;
            continue;
        }
        float advance = item.advance + (i > lineStart ? item.kernBefore : 0);
        // A space does not trigger a wrap and may hang past the box edge. Requiring i > lineStart
        // leaves at least one character on each line, however narrow the box, so the loop cannot
        // emit empty lines by wrapping.
        if (wrap && !IsSpace(item.codepoint) && i > lineStart &&
            width + advance > s.boxWidth + kFitTolerance) {
            size_t next = breakAt > lineStart ? breakAt : i;
            // A forced break inside a run of characters still keeps closing punctuation attached.
            if (next == i && MustNotStartLine(item.codepoint) && i - 1 > lineStart) next = i - 1;
            lines.push_back({lineStart, next});
            lineStart = breakAt = next;
            // Items between the new start and i were already passed, so their width is summed
            // again. With advances of 10, no kerning and a box of 50, "aaa bbb" overflows at the
            // second b (60), breaks at index 4 and goes on with 10 + 10 = 20.
            width = WidthOf(items, lineStart, i);
            advance = item.advance + (i > lineStart ? item.kernBefore : 0);
        }
        width += advance;
        if (CanBreakAfter(items, i)) breakAt = i + 1;
    }
    // Added even when empty: an empty text has one line, and a text ending in a line break has an
    // empty last line.
    lines.push_back({lineStart, items.size()});
    return lines;
}

}  // namespace

TextLayout LayOutText(const RichText& text, const LayoutSettings& s, const FontMetrics& m) {
    TextLayout out;
    std::vector<Item> items = MakeItems(text, s, m);
    std::vector<Line> lines = BreakLines(items, s);
    out.lineCount = static_cast<int>(lines.size());
    out.glyphs.reserve(items.size());

    struct LineBox {
        float width, baseline, size;
    };
    std::vector<LineBox> boxes;
    boxes.reserve(lines.size());
    float baseline = 0, firstAscent = 0, lastDescent = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        const Line& line = lines[k];
        // Trailing spaces are left out of the width so that they do not shift centred or
        // right-aligned text.
        size_t end = line.end;
        while (end > line.begin && IsSpace(items[end - 1].codepoint)) --end;
        float size = 0;
        for (size_t i = line.begin; i < line.end; ++i) size = std::max(size, items[i].size);
        // An empty line has no item to take a size from, so it gets the label's.
        if (size <= 0) size = s.fontSize;
        if (k == 0) {
            firstAscent = m.Ascent(size);
            baseline = -firstAscent;
        } else {
            // The step down depends on the lower line's size. With an ascent of 30, line heights
            // of 40 and no extra spacing, the baselines are -30, -70 and -110.
            baseline -= m.LineHeight(size) + s.lineSpacing * s.fontSize;
        }
        lastDescent = m.Descent(size);
        float width = WidthOf(items, line.begin, end);
        out.contentWidth = std::max(out.contentWidth, width);
        boxes.push_back({width, baseline, size});
    }
    // Descent counts as a positive distance: a last baseline of -70 and a descent of 10 give 80.
    out.contentHeight = -baseline + lastDescent;

    // The y of the content's upper edge, measured from the box's bottom. For a box 100 high and
    // content 80 high it is 100 for Top, 90 for Middle and 80 for Bottom.
    float top = s.boxHeight;
    if (s.vertical == VerticalAlignment::Middle)
        top = (s.boxHeight + out.contentHeight) * 0.5f;
    else if (s.vertical == VerticalAlignment::Bottom)
        top = out.contentHeight;
    // With a width of 0, centred text spreads evenly about x = 0 and right-aligned text ends
    // there.
    float boxWidth = std::max(0.0f, s.boxWidth);

    for (size_t k = 0; k < lines.size(); ++k) {
        float x = 0;
        if (s.horizontal == HorizontalAlignment::Center)
            x = (boxWidth - boxes[k].width) * 0.5f;
        else if (s.horizontal == HorizontalAlignment::Right)
            x = boxWidth - boxes[k].width;
        for (size_t i = lines[k].begin; i < lines[k].end; ++i) {
            const Item& item = items[i];
            // Same rule as in WidthOf, so the pen's travel agrees with the width used for
            // alignment.
            if (i > lines[k].begin) x += item.kernBefore;
            if (IsDrawable(item.codepoint))
                out.glyphs.push_back({item.codepoint, item.characterIndex, x,
                                      top + boxes[k].baseline, item.size, item.advance, item.style,
                                      item.hasColor, item.color});
            x += item.advance;
        }
    }
    return out;
}

}  // namespace engine
