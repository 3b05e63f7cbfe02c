#pragma once
// Translations of term keys in several languages, one of which is current.
#include <map>
#include <string>
#include <vector>

namespace engine {

class LocalizationTable {
public:
    // Adds (or replaces) the text of `key` in `language`.
    void Set(const std::string& language, const std::string& key, std::string text);
    // Whether the table holds a language of that name.
    bool HasLanguage(const std::string& language) const;
    // Makes `language` current; returns false (and keeps the current one) if it is not held.
    bool SetCurrentLanguage(const std::string& language);
    const std::string& CurrentLanguage() const { return current_; }
    std::vector<std::string> Languages() const;
    // Whether `key` has a text in `language`.
    bool Has(const std::string& language, const std::string& key) const;
    // The text of `key` in the current language; the key itself when it has no text there, so a
    // missing translation shows up on screen instead of an empty label.
    std::string Translate(const std::string& key) const;

    // Loads "language<TAB>key<TAB>text" lines; returns the number of entries read.
    // "\n" in a text stands for a line break.
    int LoadTsv(const std::string& content);

    // The process-wide table the game translates with.
    static LocalizationTable& Main();

private:
    std::map<std::string, std::map<std::string, std::string>> texts_;
    std::string current_;
};

}  // namespace engine
