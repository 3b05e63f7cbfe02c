#pragma once
// Texts of the localisation table that carry the score as "$score".
#include <string>

class ScoreText {
public:
    // `text` with every "$score" replaced by `score` in decimal; unchanged without one.
    static std::string Fill(const std::string& text, int score);
    // Every occurrence of `placeholder` in `text` replaced by `value`.
    static std::string Replace(std::string text, const std::string& placeholder,
                               const std::string& value);
};
