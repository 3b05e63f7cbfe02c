/*
 * Checks how locale names and environment variables are turned into a SystemLanguage. Parse judges
 * a single name, while FromEnvironment picks which variable to believe. It reads variables through
 * a function passed in, so the tests supply tables and leave the process environment alone.
 */
#include "platform/services/LocaleLanguage.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace platform {
namespace {

TEST(LocaleLanguageTest, MapsLocaleNames) {
    using L = SystemLanguage;
    // Letter case, encoding and modifier suffixes do not matter, and "-" works like "_". For
    // Chinese the script outranks the region: zh_HK is Traditional, but zh-Hans-HK is Simplified.
    // Bare zh counts as Simplified.
    const std::pair<const char*, SystemLanguage> table[] = {
        {"ja_JP.UTF-8", L::Japanese},
        {"ja", L::Japanese},
        {"JA_jp", L::Japanese},
        {"zh_TW.UTF-8", L::ChineseTraditional},
        {"zh_HK", L::ChineseTraditional},
        {"zh_MO.Big5", L::ChineseTraditional},
        {"zh-Hant", L::ChineseTraditional},
        {"zh_Hant", L::ChineseTraditional},
        {"zh-Hant-CN", L::ChineseTraditional},
        {"zh_CN.GB18030", L::ChineseSimplified},
        {"zh_SG", L::ChineseSimplified},
        {"zh-Hans", L::ChineseSimplified},
        {"zh-Hans-HK", L::ChineseSimplified},
        {"zh", L::ChineseSimplified},
        {"en_US.UTF-8", L::English},
        {"en_GB@euro", L::English},
        {"fr_CA", L::French},
        {"pt_BR", L::Portuguese},
        {"ko_KR.UTF-8", L::Korean},
        {"nb_NO", L::Norwegian},
        {"C", L::Unknown},
        {"POSIX", L::Unknown},
        {"C.UTF-8", L::Unknown},
        {"", L::Unknown},
        {"xx_YY", L::Unknown},
        {"12_34", L::Unknown},
    };
    for (auto& [locale, want] : table) EXPECT_EQ(LocaleLanguage::Parse(locale), want) << locale;
}

// An environment made of a table.
LocaleLanguage::GetEnv Env(std::map<std::string, std::string> vars) {
    // The callable owns the map, so the returned pointers stay valid only while it lives. As with
    // getenv, an unset name gives null and a set but empty one gives "".
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(LocaleLanguageTest, TakesTheFirstMeaningfulVariableInPrecedence) {
    using L = SystemLanguage;
    struct Case {
        std::map<std::string, std::string> env;
        SystemLanguage want;
    };
    // The order is LANGUAGE, LC_ALL, LC_MESSAGES, LANG. Empty values and the C or POSIX locale are
    // passed over, so LC_ALL=C with LC_MESSAGES=ja_JP.UTF-8 gives Japanese. LANGUAGE is a
    // colon-separated list whose empty entries are skipped: ":zh_HK:en" yields zh_HK.
    const Case cases[] = {
        {{{"LANGUAGE", "ja:en"}, {"LC_ALL", "zh_TW"}, {"LANG", "en_US"}}, L::Japanese},
        {{{"LANGUAGE", ":zh_HK:en"}, {"LANG", "en_US"}}, L::ChineseTraditional},
        {{{"LANGUAGE", ""}, {"LC_ALL", "zh_CN.UTF-8"}, {"LANG", "ja_JP"}}, L::ChineseSimplified},
        {{{"LC_ALL", "C"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "en_US"}}, L::Japanese},
        {{{"LC_ALL", "POSIX"}, {"LC_MESSAGES", ""}, {"LANG", "zh_TW.UTF-8"}},
         L::ChineseTraditional},
        {{{"LANG", "C.UTF-8"}}, L::Unknown},
        {{}, L::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(LocaleLanguage::FromEnvironment(Env(c.env)), c.want);
}

TEST(LocaleLanguageTest, NamesReadAsTheEnumerators) {
    EXPECT_EQ(SystemLanguageName(SystemLanguage::ChineseTraditional), "ChineseTraditional");
    EXPECT_EQ(SystemLanguageName(SystemLanguage::Japanese), "Japanese");
}

}  // namespace
}  // namespace platform
