#pragma once
// Font metrics with round numbers, so layout tests can state positions exactly: wide (CJK)
// characters 1 em, others half an em, bold adds nothing; lines 1 em apart, ascent 0.8 em.
#include "engine/text/FontMetrics.h"

class FixedFontMetrics : public engine::FontMetrics {
public:
    float Advance(char32_t c, float size, engine::FontStyle) const override {
        return (engine::IsWideCharacter(c) ? 1.0f : 0.5f) * size;
    }
    float Kerning(char32_t l, char32_t r, float size, engine::FontStyle) const override {
        return l == U'A' && r == U'V' ? -0.1f * size : 0.0f;
    }
    float Ascent(float size) const override { return 0.8f * size; }
    float Descent(float size) const override { return 0.2f * size; }
    float LineHeight(float size) const override { return size; }
};

// Installs FixedFontMetrics for the lifetime of a test.
class ScopedFixedMetrics {
public:
    ScopedFixedMetrics() { engine::FontMetrics::SetCurrent(&metrics_); }
    ~ScopedFixedMetrics() { engine::FontMetrics::SetCurrent(nullptr); }

private:
    FixedFontMetrics metrics_;
};
