/*
 * Runs a table of option texts through the auto-controls parser: comma-separated name=value pairs
 * set three flags, and an unknown name, an unknown value or a missing value is refused with an
 * error that names --auto-controls.
 */
#include <gtest/gtest.h>

#include "game/stage/AutoControls.h"

namespace {

TEST(AutoControlsTest, SettingsParseOrAreRefusedWithAReason) {
    struct Case {
        const char* text;
        bool ok;
        bool skip, accept, quit;
    };
    const Case cases[] = {
        {"", true, false, false, true},
        {"opening=skip", true, true, false, true},
        {"continue=yes,opening=watch", true, false, true, true},
        {"quit=no,continue=no", true, false, false, false},
        {"continue=maybe", false, false, false, false},
        {"opening", false, false, false, false},
        {"volume=11", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // New options for each case, so that flags the text leaves out show their defaults: only
        // quitting at the end is on.
        AutoControlOptions o;
        std::string error;
        ASSERT_EQ(AutoControlOptions::Parse(c.text, o, error), c.ok);
        if (!c.ok) {
            EXPECT_NE(error.find("--auto-controls"), std::string::npos);
            continue;
        }
        EXPECT_EQ(o.skipOpening, c.skip);
        EXPECT_EQ(o.acceptContinue, c.accept);
        EXPECT_EQ(o.quitAtEnd, c.quit);
    }
}

}  // namespace
