#pragma once
// The language the system is set to, as the platform reads it from the locale. The game maps it
// to one of its own languages.
#include <string_view>

namespace platform {

enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,  // Chinese with no script or region; the locale parser reads plain "zh" as Simplified
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// The language's name in English, as the enumerator is spelled ("Japanese", "ChineseTraditional").
std::string_view SystemLanguageName(SystemLanguage language);

}  // namespace platform
