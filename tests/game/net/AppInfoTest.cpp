/*
 * Checks how AppInfo is read from JSON text. A complete record needs its keys present, but a value
 * of the wrong kind is read as none rather than refused. Text that is not such a record, or that
 * goes past the size and depth limits, raises AppInfoParseError.
 */
#include "game/net/AppInfo.h"

#include "game/net/HostileJson.h"

#include <gtest/gtest.h>

using Nembra::AppInfo;
using Nembra::AppInfoParseError;

TEST(AppInfo, ReadsTheWireFormat) {
    // The unknown key "extra" is ignored, and the nested table under "optional" can be searched
    // afterwards.
    AppInfo a =
        AppInfo::FromJsonString(R"({"id":"Lumivale","name":"X","optional":{"k":[1,2]},"extra":1})");
    EXPECT_EQ(a.id, "Lumivale");
    EXPECT_EQ(a.name, "X");
    ASSERT_TRUE(a.optional.has_value());
    EXPECT_EQ(a.optional->Find("k")->Items().at(1).AsUnsigned(), 2u);
}

TEST(AppInfo, ValuesOfTheWrongKindReadAsNone) {
    struct Case {
        const char* json;
        bool id, name, optional;
    };
    // Only an object counts for "optional": {} is kept, while null, [1] and "text" all read as
    // none.
    const Case cases[] = {
        {R"({"id":"Lumivale","name":"X","optional":null})", true, true, false},
        {R"({"id":7,"name":"X","optional":{}})", false, true, true},
        {R"({"id":"L","name":false,"optional":[1]})", true, false, false},
        {R"({"id":null,"name":null,"optional":"text"})", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        AppInfo a = AppInfo::FromJsonString(c.json);
        EXPECT_EQ(a.id.has_value(), c.id);
        EXPECT_EQ(a.name.has_value(), c.name);
        EXPECT_EQ(a.optional.has_value(), c.optional);
    }
}

TEST(AppInfo, TextThatIsNotACompleteRecordFails) {
    // The first two records each lack a key. A missing key fails, although the same key with a
    // null value is accepted above.
    const char* bad[] = {R"({"id":"Lumivale","name":"X"})",
                         R"({"name":"X","optional":null})",
                         "[1,2]",
                         "\"id\"",
                         "",
                         "{",
                         "null",
                         R"({"id":"L","name":"X","optional":null} trailing)"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(AppInfo::FromJsonString(text), AppInfoParseError);
    }
}

TEST(AppInfo, ConstructorDefaults) {
    AppInfo a("Lumivale");
    EXPECT_EQ(a.id, "Lumivale");
    // A name that was not given is an empty string here, not none as it is after reading a null.
    EXPECT_EQ(a.name, "");
    EXPECT_FALSE(a.optional.has_value());
}

// A hostile record: too deep, too big, or valid bytes followed by a NUL and garbage.
TEST(AppInfo, RecordsOutsideTheLimitsFail) {
    // Pastes the text in as raw JSON, so the caller decides how deep or long the record becomes.
    auto withOptional = [](const std::string& optional) {
        return R"({"id":"L","name":"X","optional":)" + optional + "}";
    };
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // Each case must fail for its own reason. The 200 KB text is refused for its size, not its
    // depth; 64 levels plus the record's own table make 65, one over the limit. The last string is
    // given a length of 2 because a NUL would otherwise end it at once.
    const Case cases[] = {
        {"optional nested 100,000 deep (200 KB)",
         withOptional("{\"a\":" + hostilejson::Nested(100'000) + "}"), "bytes, more than"},
        {"optional nested 65 deep", withOptional(hostilejson::Nested(64)), "nested deeper than 64"},
        {"NUL and garbage after a good record", withOptional("{}") + std::string("\0\xff", 2),
         "NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto error =
            hostilejson::ErrorOf<AppInfoParseError>([&] { AppInfo::FromJsonString(c.text); });
        // Without an error there is no message to search, so the test stops here before reading
        // it.
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
    }
    // 63 levels inside the record's own table fit.
    EXPECT_NO_THROW(AppInfo::FromJsonString(withOptional(hostilejson::Nested(63))));
}
