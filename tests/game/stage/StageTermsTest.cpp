#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/l10n/LocalizationTable.h"

namespace {

// Texts that carry a placeholder the stage flow fills in keep it in every language (that each
// stage text exists at all is checked with every other key, in TermKeysTest).
TEST(StageTermsTest, PlaceholdersSurviveTranslation) {
    std::ifstream in(std::string(LUMIVALE_ASSET_DIR) + "/i18n/terms.tsv", std::ios::binary);
    ASSERT_TRUE(in);
    std::stringstream content;
    content << in.rdbuf();
    engine::LocalizationTable table;
    table.LoadTsv(content.str());
    for (const char* language : {"Japanese", "English", "TraditionalChinese"}) {
        ASSERT_TRUE(table.SetCurrentLanguage(language)) << language;
        EXPECT_NE(table.Translate("messaeg_need_score").find("$score"), std::string::npos)
            << language;
        EXPECT_EQ(table.Translate("PrivacyPolicyUrl").rfind("https://$host/", 0), 0u) << language;
    }
}

}  // namespace
