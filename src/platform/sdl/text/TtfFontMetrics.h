#pragma once
// Font metrics of the FontLibrary's faces for engine layout. Measured once at a large reference
// size and scaled linearly, so layout in label units does not depend on the pixel size a label
// happens to be drawn at. Main thread only.
#include <cstdint>
#include <unordered_map>

#include "engine/text/FontMetrics.h"

namespace platform::sdl {

class TtfFontMetrics : public engine::FontMetrics {
public:
    // The process-wide instance over FontLibrary::Instance().
    static TtfFontMetrics& Instance();
    // Makes these metrics the engine's current ones (idempotent).
    static void Install();

    float Advance(char32_t codepoint, float size, engine::FontStyle style) const override;
    float Kerning(char32_t left, char32_t right, float size,
                  engine::FontStyle style) const override;
    float Ascent(float size) const override;
    float Descent(float size) const override;
    float LineHeight(float size) const override;
    uint64_t Generation() const override;

    static constexpr int kReferencePixelSize = 256;
    static constexpr size_t kMaxKerningPairs = 1 << 16;  // then the pair cache starts over

private:
    struct Line {
        float ascent = 0.88f, descent = 0.12f, lineHeight = 1.2f;  // in ems
    };
    // Drops cached values when the font changed.
    void Sync() const;

    mutable uint64_t generation_ = 0;
    mutable bool lineKnown_ = false;
    mutable Line line_;
    mutable std::unordered_map<uint32_t, float> advances_;  // ems, keyed by style and codepoint
    mutable std::unordered_map<uint64_t, float> kerning_;   // ems, keyed by style and pair
    engine::EstimatedFontMetrics estimate_;                 // when no font opens
};

}  // namespace platform::sdl
