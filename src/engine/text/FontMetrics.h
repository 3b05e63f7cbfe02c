#pragma once
// What layout needs to know about the font, in label units at a given em size. The platform
// installs the real font's metrics (SDL2_ttf); until then an estimate keeps layout usable.
#include <cstdint>

#include "engine/text/RichText.h"

namespace engine {

class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // Pen advance of `codepoint` at em size `size`.
    virtual float Advance(char32_t codepoint, float size, FontStyle style) const = 0;
    // Adjustment of the pen between `left` and `right` (usually <= 0).
    virtual float Kerning(char32_t left, char32_t right, float size, FontStyle style) const = 0;
    // Height above the baseline (positive).
    virtual float Ascent(float size) const = 0;
    // Depth below the baseline (positive).
    virtual float Descent(float size) const = 0;
    // Distance between the baselines of two lines.
    virtual float LineHeight(float size) const = 0;
    // Changes whenever the font behind these metrics changes; cached layouts compare it.
    virtual uint64_t Generation() const { return 0; }

    // The metrics labels lay out with: the installed ones, else the estimate.
    static const FontMetrics& Current();
    // Installs `metrics` (not owned; nullptr goes back to the estimate).
    static void SetCurrent(const FontMetrics* metrics);
};

// A rough, font-free stand-in: CJK and full-width characters one em, others about half an em.
class EstimatedFontMetrics : public FontMetrics {
public:
    float Advance(char32_t codepoint, float size, FontStyle style) const override;
    float Kerning(char32_t, char32_t, float, FontStyle) const override { return 0; }
    float Ascent(float size) const override { return size * 0.88f; }
    float Descent(float size) const override { return size * 0.12f; }
    float LineHeight(float size) const override { return size * 1.2f; }
};

// True for characters a line may break before or after without a space (CJK ideographs, kana,
// hangul, full-width forms).
bool IsWideCharacter(char32_t codepoint);

}  // namespace engine
