/*
 * Checks the static language manager against a small table: the language it starts in, how a
 * change reaches the table and the listeners, and how system languages map to the game's own. The
 * manager's state is process-wide and it is handed a pointer to the fixture's table, so the
 * fixture resets it both before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/l10n/LocalizationTable.h"
#include "game/startup/LangManager.h"

namespace {
class LangManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        LangManager::ResetForTests();
        // This one entry makes Japanese the only language the table holds; a test that needs
        // another adds it first.
        table.Set("Japanese", "Error", "エラー");
        LangManager::SetTable(&table);
    }
    void TearDown() override { LangManager::ResetForTests(); }
    engine::LocalizationTable table;
};
}  // namespace

TEST_F(LangManagerTest, StartsJapanese) {
    EXPECT_TRUE(LangManager::isJapanese());
    EXPECT_EQ(LangManager::currentLanguageAsString(), "Japanese");
}

TEST_F(LangManagerTest, ChangeToLanguageTheTableLacksStillChangesAndAnnounces) {
    std::vector<std::string> heard;
    LangManager::ChangeLanguageEvent().add([&](Lang l, const std::string& name) {
        heard.push_back(name + "/" + std::to_string(static_cast<int>(l)));
    });
    LangManager::ChangeLang(Lang::English);
    EXPECT_EQ(LangManager::currentLanguage(), Lang::English);
    // Listeners get both the enum value and the name, and this pins English to the number 1.
    EXPECT_EQ(heard, std::vector<std::string>{"English/1"});
    EXPECT_EQ(table.CurrentLanguage(), "Japanese") << "the table keeps its language";
}

TEST_F(LangManagerTest, ChangeSwitchesTheTableWhenItHoldsTheLanguage) {
    table.Set("TraditionalChinese", "Error", "錯誤");
    LangManager::ChangeLang(Lang::TraditionalChinese);
    EXPECT_TRUE(LangManager::isTraditionalChinese());
    EXPECT_EQ(table.Translate("Error"), "錯誤");
}

TEST_F(LangManagerTest, ListenersRunInTheOrderAdded) {
    std::string order;
    LangManager::ChangeLanguageEvent().add([&](Lang, const std::string&) { order += "a"; });
    LangManager::ChangeLanguageEvent().add([&](Lang, const std::string&) { order += "b"; });
    // Japanese is already the current language, yet the listeners still run.
    LangManager::ChangeLang(Lang::Japanese);
    EXPECT_EQ(order, "ab");
}

TEST(LangManagerGetLang, MapsSystemLanguages) {
    struct Case {
        SystemLanguageKind system;
        Lang expected;
    };
    // Only Traditional Chinese maps to the Chinese texts; Simplified and unspecified Chinese fall
    // back to English like any other system language.
    for (auto c : {Case{SystemLanguageKind::Japanese, Lang::Japanese},
                   Case{SystemLanguageKind::ChineseTraditional, Lang::TraditionalChinese},
                   Case{SystemLanguageKind::ChineseSimplified, Lang::English},
                   Case{SystemLanguageKind::Chinese, Lang::English},
                   Case{SystemLanguageKind::Other, Lang::English}})
        EXPECT_EQ(LangManager::GetLang(c.system), c.expected);
}
