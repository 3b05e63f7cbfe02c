#pragma once
// The process-wide current language. Set once at start-up from the system language; other parts
// read it or listen to ChangeLanguageEvent.
#include <string>

#include "game/startup/ChangeLanguageEvent.h"
#include "game/startup/Lang.h"

namespace engine {
class LocalizationTable;
}

// What the host reports as the system language, reduced to what the game tells apart.
enum class SystemLanguageKind { Japanese, ChineseTraditional, ChineseSimplified, Chinese, Other };

class LangManager {
public:
    // Makes `lang` current: switches the localisation table if it holds the language, then sets
    // the current language and raises the event whether or not the table switched.
    static void ChangeLang(Lang lang);
    static Lang currentLanguage();
    static bool isJapanese();
    static bool isTraditionalChinese();
    static std::string currentLanguageAsString();
    // Japanese gives Japanese, Traditional Chinese gives TraditionalChinese, anything else English.
    static Lang GetLang(SystemLanguageKind systemLanguage);
    static ::ChangeLanguageEvent& ChangeLanguageEvent();

    // The table ChangeLang switches; the process-wide table unless a test sets another.
    static void SetTable(engine::LocalizationTable* table);
    // Back to Japanese with no listeners (tests).
    static void ResetForTests();
};
