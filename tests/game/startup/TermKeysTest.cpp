// Every term key the game asks for has a text in each of its three languages.
#include "game/startup/TermKeys.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/l10n/LocalizationTable.h"
#include "game/startup/Lang.h"

namespace {

TEST(TermKeys, EveryKeyHasATextInAllThreeLanguages) {
    std::ifstream in(std::string(LUMIVALE_ASSET_DIR) + "/i18n/terms.tsv", std::ios::binary);
    ASSERT_TRUE(in) << "assets/i18n/terms.tsv not found";
    std::stringstream content;
    content << in.rdbuf();
    engine::LocalizationTable table;
    table.LoadTsv(content.str());
    for (Lang lang : {Lang::Japanese, Lang::English, Lang::TraditionalChinese})
        for (const std::string& key : TermKeys::All())
            EXPECT_TRUE(table.Has(LangName(lang), key)) << LangName(lang) << " lacks " << key;
}

}  // namespace
