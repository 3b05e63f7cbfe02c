#pragma once
// The text part shared by UI labels and world labels: the text with its rich-text tags, colour,
// font size, alignment, the font material's name, how many characters show (the typewriter) and
// an offset per character (the character tweener). Sizes and offsets are in label units: canvas
// units for UI labels, world units for world labels.
//
// Not a Component itself: UILabel and WorldLabel are components that also derive from this, so
// GetComponent<TextLabel>() finds either.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLayout.h"

namespace engine {

class TextLabel {
public:
    virtual ~TextLabel() = default;

    // The text as set, tags included (UTF-8).
    const std::string& Text() const { return text_; }
    // Replaces the text; character offsets go back to zero.
    void SetText(std::string text);
    // The styled runs of the text.
    const RichText& Parsed() const { return parsed_; }
    // Characters of the text: every codepoint outside tags (spaces and line breaks count).
    int CharacterCount() const { return parsed_.characterCount; }

    // The label's colour (tags may override red, green and blue per run; alpha always multiplies).
    virtual Color GetColor() const = 0;
    virtual void SetColor(Color color) = 0;

    // Em size of the font.
    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);

    HorizontalAlignment GetHorizontalAlignment() const { return horizontal_; }
    void SetHorizontalAlignment(HorizontalAlignment a);
    VerticalAlignment GetVerticalAlignment() const { return vertical_; }
    void SetVerticalAlignment(VerticalAlignment a);
    // Whether lines wrap at the box width (on by default).
    bool WordWrapping() const { return wordWrap_; }
    void SetWordWrapping(bool wrap);
    // Extra space between lines in ems.
    float LineSpacing() const { return lineSpacing_; }
    void SetLineSpacing(float ems);
    // Whether tags are parsed (on by default); off shows them as text.
    bool RichTextEnabled() const { return richText_; }
    void SetRichTextEnabled(bool enabled);

    // Name of the font material the label is drawn with.
    const std::string& FontMaterialName() const { return fontMaterialName_; }
    void SetFontMaterialName(std::string name) { fontMaterialName_ = std::move(name); }

    // Characters drawn from the start of the text; -1 draws all of them.
    int MaxVisibleCharacters() const { return maxVisibleCharacters_; }
    void SetMaxVisibleCharacters(int count) { maxVisibleCharacters_ = count < 0 ? -1 : count; }
    // Characters actually drawn: the limit clamped to the character count.
    int VisibleCharacterCount() const;

    // Offset of character `index` from its laid-out position (zero outside the text).
    Vector2 CharacterOffset(int index) const;
    // Sets the offset of character `index`; ignored outside the text.
    void SetCharacterOffset(int index, Vector2 offset);
    // Every offset back to zero.
    void ClearCharacterOffsets();
    // One offset per character.
    const std::vector<Vector2>& CharacterOffsets() const { return offsets_; }

    // Width of `text` on one line (no wrapping) at this label's font size and style.
    float GetPreferredWidth(std::string_view text) const;
    // Width of the current text on one line.
    float GetPreferredWidth() const;
    // Height of the current text wrapped at `boxWidth` (<= 0: unwrapped).
    float GetPreferredHeight(float boxWidth) const;

    // The layout of the current text in a box of that size (label units), with the current font
    // metrics. Cached until the text, a setting or the font changes.
    const TextLayout& Layout(float boxWidth, float boxHeight) const;

    // Grows on every change of the text; components that follow the text compare it.
    uint64_t TextRevision() const { return revision_; }

    // The default font material name of new labels.
    static constexpr const char* kDefaultFontMaterialName = "NotoSansCJK SDF";

protected:
    explicit TextLabel(float fontSize) : fontSize_(fontSize) {}

private:
    LayoutSettings SettingsFor(float boxWidth, float boxHeight) const;
    void Reparse();

    std::string text_;
    RichText parsed_;
    float fontSize_;
    HorizontalAlignment horizontal_ = HorizontalAlignment::Left;
    VerticalAlignment vertical_ = VerticalAlignment::Top;
    bool wordWrap_ = true;
    bool richText_ = true;
    float lineSpacing_ = 0;
    std::string fontMaterialName_ = kDefaultFontMaterialName;
    int maxVisibleCharacters_ = -1;
    std::vector<Vector2> offsets_;
    uint64_t revision_ = 0;

    struct LayoutCache {
        bool valid = false;
        uint64_t revision = 0;
        LayoutSettings settings;
        const void* metrics = nullptr;
        uint64_t metricsGeneration = 0;
        TextLayout layout;
    };
    mutable LayoutCache cache_;
};

}  // namespace engine
