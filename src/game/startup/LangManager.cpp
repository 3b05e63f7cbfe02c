/*
 * Keeps the process-wide language in one shared state and tells listeners when it changes.
 * ChangeLang switches the table where it can, stores the language and raises the event last, so a
 * listener that asks for the current language gets the new one. The queries read the same state.
 */
#include "game/startup/LangManager.h"

#include "engine/l10n/LocalizationTable.h"

namespace {
struct State {
    Lang current = Lang::Japanese;
    ::ChangeLanguageEvent event;
    engine::LocalizationTable* table = nullptr;
};
State& S() {
    // Allocated on first use and never freed, so static objects elsewhere can still use it during
    // exit.
    static auto& s = *new State;
    return s;
}
engine::LocalizationTable& Table() {
    return S().table ? *S().table : engine::LocalizationTable::Main();
}
}  // namespace

void LangManager::ChangeLang(Lang lang) {
    std::string name = LangName(lang);
    if (Table().HasLanguage(name)) Table().SetCurrentLanguage(name);
    S().current = lang;
    S().event.Invoke(lang, name);
}

Lang LangManager::currentLanguage() {
    return S().current;
}
bool LangManager::isJapanese() {
    return S().current == Lang::Japanese;
}
bool LangManager::isTraditionalChinese() {
    return S().current == Lang::TraditionalChinese;
}
std::string LangManager::currentLanguageAsString() {
    return LangName(S().current);
}

Lang LangManager::GetLang(SystemLanguageKind systemLanguage) {
    switch (systemLanguage) {
        case SystemLanguageKind::Japanese:
            return Lang::Japanese;
        case SystemLanguageKind::ChineseTraditional:
            return Lang::TraditionalChinese;
        default:
            return Lang::English;
    }
}

ChangeLanguageEvent& LangManager::ChangeLanguageEvent() {
    return S().event;
}

void LangManager::SetTable(engine::LocalizationTable* table) {
    S().table = table;
}

void LangManager::ResetForTests() {
    S().current = Lang::Japanese;
    // The leading :: picks the class; inside a member the bare name means the method.
    S().event = ::ChangeLanguageEvent{};
    S().table = nullptr;
}
