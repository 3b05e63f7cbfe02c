/*
 * Checks that the debug label's text is replaced by the name of the current language and that of
 * the system language, with a space between them.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/l10n/LocalizationTable.h"
#include "engine/text/UILabel.h"
#include "game/stage/DebugText.h"

TEST(DebugTextTest, ShowsTheCurrentAndTheSystemLanguage) {
    engine::HeadlessHost host;
    auto& table = engine::LocalizationTable::Main();
    table.Set("TraditionalChinese", "Error", "錯誤");
    ASSERT_TRUE(table.SetCurrentLanguage("TraditionalChinese"));
    auto& o = engine::SceneObject::Create("Debug");
    auto& label = o.AddComponent<engine::UILabel>("before");
    // The system language comes from a replaceable function, so the result does not depend on the
    // machine. It is set before the first frame, by whose end the text must be written.
    o.AddComponent<DebugText>().systemLanguage = [] {
        return platform::SystemLanguage::ChineseTraditional;
    };
    host.StepFrame();
    EXPECT_EQ(label.Text(), "TraditionalChinese ChineseTraditional");
}
