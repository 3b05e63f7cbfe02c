/*
 * Keeps a label's text and settings and answers measuring and layout queries from them. Changing
 * the text or the tag switch reparses at once, which zeroes the per-character offsets and raises
 * the revision; the other setters just store a value. Layout compares revision, settings and font
 * metrics with those of its cached result and lays out again when one differs, while the
 * preferred-size queries lay out afresh on each call.
 */
#include "engine/text/TextLabel.h"

#include <algorithm>

namespace engine {

void TextLabel::SetText(std::string text) {
    // Setting an equal text keeps the offsets and the revision, so a Typewriter watching the
    // revision does not start again.
    if (text == text_) return;
    text_ = std::move(text);
    Reparse();
}

void TextLabel::Reparse() {
    parsed_ = ParseRichText(text_, richText_);
    // Sized by the parsed characters, so offset i belongs to the glyph whose characterIndex is i.
    offsets_.assign(static_cast<size_t>(parsed_.characterCount), Vector2{});
    ++revision_;
}

void TextLabel::SetFontSize(float size) {
    fontSize_ = std::max(0.0f, size);
}
void TextLabel::SetHorizontalAlignment(HorizontalAlignment a) {
    horizontal_ = a;
}
void TextLabel::SetVerticalAlignment(VerticalAlignment a) {
    vertical_ = a;
}
void TextLabel::SetWordWrapping(bool wrap) {
    wordWrap_ = wrap;
}
void TextLabel::SetLineSpacing(float ems) {
    lineSpacing_ = ems;
}

void TextLabel::SetRichTextEnabled(bool enabled) {
    if (enabled == richText_) return;
    richText_ = enabled;
    Reparse();
}

int TextLabel::VisibleCharacterCount() const {
    // A negative limit means none; a limit of 10 on a text of 4 characters gives 4.
    if (maxVisibleCharacters_ < 0) return parsed_.characterCount;
    return std::min(maxVisibleCharacters_, parsed_.characterCount);
}

Vector2 TextLabel::CharacterOffset(int index) const {
    if (index < 0 || index >= static_cast<int>(offsets_.size())) return {};
    return offsets_[static_cast<size_t>(index)];
}

void TextLabel::SetCharacterOffset(int index, Vector2 offset) {
    if (index < 0 || index >= static_cast<int>(offsets_.size())) return;
    offsets_[static_cast<size_t>(index)] = offset;
}

void TextLabel::ClearCharacterOffsets() {
    std::fill(offsets_.begin(), offsets_.end(), Vector2{});
}

LayoutSettings TextLabel::SettingsFor(float boxWidth, float boxHeight) const {
    LayoutSettings s;
    s.fontSize = fontSize_;
    s.boxWidth = boxWidth;
    s.boxHeight = boxHeight;
    s.horizontal = horizontal_;
    s.vertical = vertical_;
    s.wordWrap = wordWrap_;
    s.lineSpacing = lineSpacing_;
    return s;
}

float TextLabel::GetPreferredWidth(std::string_view text) const {
    LayoutSettings s = SettingsFor(0, 0);
    // Line breaks in the text still split it, so the result is the width of the widest such line.
    s.wordWrap = false;
    return LayOutText(ParseRichText(text, richText_), s, FontMetrics::Current()).contentWidth;
}

float TextLabel::GetPreferredWidth() const {
    LayoutSettings s = SettingsFor(0, 0);
    s.wordWrap = false;
    return LayOutText(parsed_, s, FontMetrics::Current()).contentWidth;
}

float TextLabel::GetPreferredHeight(float boxWidth) const {
    return LayOutText(parsed_, SettingsFor(boxWidth, 0), FontMetrics::Current()).contentHeight;
}

const TextLayout& TextLabel::Layout(float boxWidth, float boxHeight) const {
    const FontMetrics& metrics = FontMetrics::Current();
    LayoutSettings s = SettingsFor(boxWidth, boxHeight);
    // No setter touches the cache: a new font size or alignment shows up here as settings that
    // differ.
    if (!cache_.valid || cache_.revision != revision_ || !(cache_.settings == s) ||
        cache_.metrics != &metrics || cache_.metricsGeneration != metrics.Generation()) {
        cache_.layout = LayOutText(parsed_, s, metrics);
        cache_.valid = true;
        cache_.revision = revision_;
        cache_.settings = s;
        cache_.metrics = &metrics;
        cache_.metricsGeneration = metrics.Generation();
    }
    // The reference points into the cache, so a later call with another box overwrites what it
    // shows.
    return cache_.layout;
}

}  // namespace engine
