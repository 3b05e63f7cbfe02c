/*
 * Turns a POSIX locale name into a SystemLanguage. The environment lookup picks the first variable
 * that names a language and hands it to Parse(), which splits it into subtags and looks up the
 * first one. Chinese takes its own path, because its script or region decides between two results.
 */
#include "platform/services/LocaleLanguage.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace platform {
namespace {

// Folds ASCII letters only, so the result does not depend on the C locale in force.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool IsAlpha(std::string_view s) {
    for (char c : s)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    // Empty text is not alphabetic, which makes Parse("") Unknown.
    return !s.empty();
}

// "zh_Hant_TW.UTF-8@x" -> {"zh", "Hant", "TW"}: the codeset and modifier say nothing of language.
std::vector<std::string_view> Subtags(std::string_view locale) {
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string_view> parts;
    size_t start = 0;
    // The "<=" gives even an empty locale one empty subtag, so callers may use front() without a
    // check.
    while (start <= locale.size()) {
        size_t end = locale.find_first_of("_-", start);
        if (end == std::string_view::npos) end = locale.size();
        parts.push_back(locale.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

SystemLanguage Chinese(const std::vector<std::string_view>& subtags) {
    // Starts after the language code, and the first telling subtag wins: "zh_Hans_HK" is
    // Simplified because Hans is met before HK.
    for (size_t i = 1; i < subtags.size(); ++i) {
        std::string tag = Lower(subtags[i]);
        if (tag == "hant" || tag == "tw" || tag == "hk" || tag == "mo")
            return SystemLanguage::ChineseTraditional;
        if (tag == "hans" || tag == "cn" || tag == "sg") return SystemLanguage::ChineseSimplified;
    }
    // No script and no region that implies one: Simplified is the default writing of Chinese.
    return SystemLanguage::ChineseSimplified;
}

SystemLanguage ByCode(const std::string& code) {
    // Older codes sit beside the current ones ("iw" and "he", "in" and "id"). "zh" is absent
    // because Parse() handles it before coming here.
    static const std::vector<std::pair<std::string_view, SystemLanguage>> table = {
        {"ar", SystemLanguage::Arabic},     {"cs", SystemLanguage::Czech},
        {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
        {"en", SystemLanguage::English},    {"fi", SystemLanguage::Finnish},
        {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
        {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
        {"iw", SystemLanguage::Hebrew},     {"hi", SystemLanguage::Hindi},
        {"hu", SystemLanguage::Hungarian},  {"id", SystemLanguage::Indonesian},
        {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
        {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},
        {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
        {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},
        {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
        {"ru", SystemLanguage::Russian},    {"es", SystemLanguage::Spanish},
        {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
        {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
        {"vi", SystemLanguage::Vietnamese},
    };
    for (auto& [c, language] : table)
        if (c == code) return language;
    return SystemLanguage::Unknown;
}

// A locale value that names a language (not unset, empty, "C" or "POSIX").
bool Meaningful(std::string_view locale) {
    // The codeset is cut off first, so "C.UTF-8" is recognised as "C" and skipped.
    std::string lang = Lower(Subtags(locale).front());
    return !lang.empty() && lang != "c" && lang != "posix";
}

// LANGUAGE is a priority list ("ja:en_US:en"); its first non-empty entry counts.
std::string_view FirstEntry(std::string_view list) {
    size_t start = 0;
    while (start < list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string_view::npos) end = list.size();
        // Empty entries are stepped over: "::ja:en" gives "ja". The view points into the caller's
        // text.
        if (end > start) return list.substr(start, end - start);
        start = end + 1;
    }
    return {};
}
}  // namespace

SystemLanguage LocaleLanguage::Parse(std::string_view locale) {
    auto subtags = Subtags(locale);
    std::string code = Lower(subtags.front());
    // Three-letter codes pass this check but have no entry in the table, so they also end as
    // Unknown.
    if (!IsAlpha(code) || code.size() > 3) return SystemLanguage::Unknown;
    if (code == "zh") return Chinese(subtags);
    return ByCode(code);
}

SystemLanguage LocaleLanguage::FromEnvironment(const GetEnv& getenv) {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* raw = getenv(name);
        if (!raw) continue;
        std::string_view value = raw;
        if (std::string_view(name) == "LANGUAGE") value = FirstEntry(value);
        // The first meaningful value settles the answer even if Parse() does not know it: with
        // LC_ALL=xx and LANG=ja_JP the result is Unknown, and LANG is not consulted.
        if (Meaningful(value)) return Parse(value);
    }
    return SystemLanguage::Unknown;
}

SystemLanguage LocaleLanguage::FromEnvironment() {
    return FromEnvironment([](const char* name) { return std::getenv(name); });
}

}  // namespace platform
