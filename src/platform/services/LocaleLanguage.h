#pragma once
// Reads the system language from the POSIX locale variables.
#include <functional>
#include <string_view>

#include "platform/services/SystemLanguage.h"

namespace platform {

class LocaleLanguage {
public:
    // Looks a variable up; null when unset. Tests pass their own table.
    using GetEnv = std::function<const char*(const char*)>;

    // The language of one locale name: "ja_JP.UTF-8", "zh_TW", "zh-Hant-HK", "en", "pt_BR@euro".
    // Unknown for "C", "POSIX" and names that are no language.
    static SystemLanguage Parse(std::string_view locale);
    // The first set, meaningful locale among LANGUAGE (its first non-empty entry), LC_ALL,
    // LC_MESSAGES and LANG, in that order; Unknown when none is set.
    static SystemLanguage FromEnvironment(const GetEnv& getenv);
    // The same on the process environment.
    static SystemLanguage FromEnvironment();
};

}  // namespace platform
