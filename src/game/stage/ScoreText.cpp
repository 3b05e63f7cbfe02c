/*
 * Fills placeholders in texts by plain search and replace.
 */
#include "game/stage/ScoreText.h"

std::string ScoreText::Fill(const std::string& text, int score) {
    return Replace(text, "$score", std::to_string(score));
}

std::string ScoreText::Replace(std::string text, const std::string& placeholder,
                               const std::string& value) {
    // The search goes on behind the inserted value, so a value containing the placeholder is not
    // replaced again.
    for (size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
    return text;
}
