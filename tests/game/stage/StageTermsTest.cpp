#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/l10n/LocalizationTable.h"

namespace {

// Every text the stage flow and its screens ask for, in each of the game's three languages.
TEST(StageTermsTest, EveryStageTextExistsInEveryLanguage) {
    std::ifstream in(std::string(LUMIVALE_ASSET_DIR) + "/i18n/terms.tsv", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream content;
    content << in.rdbuf();
    engine::LocalizationTable table;
    table.LoadTsv(content.str());
    const char* keys[] = {"stage",
                          "target_score",
                          "messaeg_need_score",
                          "game_over",
                          "all_stage_clear",
                          "stage_clear",
                          "title_tagline",
                          "start_button",
                          "continue_button",
                          "title_button",
                          "share_button",
                          "privacy_button",
                          "skip_button",
                          "loading",
                          "song_load_error",
                          "speak_op1",
                          "speak_op2",
                          "speak_op3",
                          "explain_op1",
                          "explain_op2",
                          "explain_op3",
                          "speak_after_stage1_1",
                          "speak_after_stage1_2",
                          "speak_after_stage1_3",
                          "speak_after_stage2_1",
                          "speak_after_stage2_2",
                          "speak_after_stage2_3",
                          "share_gameover",
                          "share_allclear",
                          "hashtag",
                          "PrivacyPolicyUrl",
                          "AdsStatus/NOFILL",
                          "AdsStatus/CANCEL",
                          "AdsStatus/TIMEOUT",
                          "AdsStatus/UNKNOWN_ERROR",
                          "AdsStatus/INTERNAL_ERROR"};
    for (const char* language : {"Japanese", "English", "TraditionalChinese"}) {
        ASSERT_TRUE(table.SetCurrentLanguage(language)) << language;
        for (const char* key : keys) EXPECT_NE(table.Translate(key), key) << language << " " << key;
        EXPECT_NE(table.Translate("messaeg_need_score").find("$score"), std::string::npos)
            << language;
        EXPECT_EQ(table.Translate("PrivacyPolicyUrl").rfind("https://$host/", 0), 0u) << language;
    }
}

}  // namespace
