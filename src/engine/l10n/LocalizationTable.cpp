/*
 * Keeps one key-to-text map per language and translates through the current one. LoadTsv feeds its
 * lines through Set, so loaded entries follow the same rules as single ones: a later text replaces
 * an earlier one.
 */
#include "engine/l10n/LocalizationTable.h"

#include <sstream>

namespace engine {

void LocalizationTable::Set(const std::string& language, const std::string& key, std::string text) {
    texts_[language][key] = std::move(text);
    // The first language to receive a text becomes current, so Translate works before any call to
    // SetCurrentLanguage.
    if (current_.empty()) current_ = language;
}

bool LocalizationTable::HasLanguage(const std::string& language) const {
    return texts_.count(language) > 0;
}

bool LocalizationTable::Has(const std::string& language, const std::string& key) const {
    auto lang = texts_.find(language);
    return lang != texts_.end() && lang->second.count(key) > 0;
}

bool LocalizationTable::SetCurrentLanguage(const std::string& language) {
    if (!HasLanguage(language)) return false;
    current_ = language;
    return true;
}

std::vector<std::string> LocalizationTable::Languages() const {
    std::vector<std::string> out;
    for (auto& [name, _] : texts_) out.push_back(name);
    return out;
}

std::string LocalizationTable::Translate(const std::string& key) const {
    auto lang = texts_.find(current_);
    if (lang == texts_.end()) return key;
    auto it = lang->second.find(key);
    return it == lang->second.end() ? key : it->second;
}

namespace {
// A cell writes a line break as the two characters \n.
std::string UnescapeNewlines(const std::string& cell) {
    std::string text;
    text.reserve(cell.size());
    for (size_t i = 0; i < cell.size(); ++i) {
        // A backslash that ends the cell or precedes another character is kept as it is.
        if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
            text += '\n';
            ++i;
        } else {
            text += cell[i];
        }
    }
    return text;
}
}  // namespace

int LocalizationTable::LoadTsv(const std::string& content) {
    std::istringstream in(content);
    std::string line;
    int count = 0;
    while (std::getline(in, line)) {
        // getline strips only the line feed, so files with CRLF endings still carry a carriage
        // return here.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // A line without a first tab leaves b at npos too, so one check skips both kinds of short
        // line. For "en<TAB>play<TAB>Play", a is 2 and b is 7; further tabs stay in the text.
        size_t a = line.find('\t'), b = a == std::string::npos ? a : line.find('\t', a + 1);
        if (b == std::string::npos) continue;
        Set(line.substr(0, a), line.substr(a + 1, b - a - 1), UnescapeNewlines(line.substr(b + 1)));
        ++count;
    }
    return count;
}

LocalizationTable& LocalizationTable::Main() {
    // Allocated once and never deleted, so the table stays usable while other statics are
    // destroyed at exit.
    static auto& table = *new LocalizationTable;
    return table;
}

}  // namespace engine
