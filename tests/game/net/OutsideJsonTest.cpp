/*
 * Checks how JSON from outside is read under the limits a Kind sets on bytes, nesting and entries.
 * Parse returns a JsonValue tree or raises an OutsideJsonError that opens with the kind's name,
 * and the local ErrorOf turns this into an optional text for the table of cases. The other tests
 * look at the values read, at copies sharing one tree, and at background reads that end when the
 * host steps a frame.
 */
#include "game/net/OutsideJson.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/core/HeadlessHost.h"
#include "game/net/HostileJson.h"

using Nembra::JsonValue;
using Nembra::OutsideJson;
using Nembra::OutsideJsonError;

namespace {

// At most 65536 bytes, 64 levels and 256 entries, small enough for the cases to stand right on
// each edge and one past it.
const OutsideJson::Kind kKind{"test document", 64 * 1024, 64, 256};

using hostilejson::Nested;
std::string Wide(size_t count) {
    return hostilejson::WideTable(count);
}

// `count` zeros, as "[0,0,0]" for 3; the first goes without a comma.
std::string List(size_t count) {
    std::string s = "[";
    for (size_t i = 0; i < count; ++i) s += i ? ",0" : "0";
    return s + "]";
}

// The error Parse raises for `text` under `kind`, or none when it parses.
std::optional<std::string> ErrorOf(const std::string& text, const OutsideJson::Kind& kind = kKind) {
    // Catches OutsideJsonError only; an exception of another type passes through and fails the
    // test.
    return hostilejson::ErrorOf<OutsideJsonError>([&] { OutsideJson::Parse(text, kind); });
}

TEST(OutsideJsonTest, LimitsOfTheKind) {
    OutsideJson::Kind big = kKind;
    // Raises the byte limit alone. 50,000 levels take 100,000 bytes, over the usual 65536, so
    // without this the size rather than the depth could be what is refused.
    big.maxBytes = 4 << 20;
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // part of the message, or null when the document passes
        const OutsideJson::Kind* kind = &kKind;
    };
    // Padding counts towards the size: 65,534 spaces and "{}" make exactly 65,536 bytes and pass,
    // one space more does not. The NUL case states its length of 10, since the literal would
    // otherwise end after "{}".
    const Case cases[] = {
        {"64 levels", Nested(64), nullptr},
        {"65 levels", Nested(65), "nested deeper than 64 levels"},
        {"50,000 levels", Nested(50'000), "nested deeper than 64 levels", &big},
        {"256 members", Wide(256), nullptr},
        {"257 members", Wide(257), "more than 256 entries"},
        {"100,000 members", Wide(100'000), "more than 256 entries", &big},
        {"257 items", List(257), "more than 256 entries"},
        {"64 KiB", std::string(64 * 1024 - 2, ' ') + "{}", nullptr},
        {"64 KiB and 1", std::string(64 * 1024 - 1, ' ') + "{}",
         "65537 bytes, more than the 65536"},
        {"NUL then bytes", std::string("{}\0garbage", 10), "NUL byte at offset 2"},
        {"trailing bytes", "{} x", "not JSON"},
        {"two documents", "{}{}", "not JSON"},
        {"bad UTF-8", "\"\xff\"", "not JSON"},
        {"empty", "", "not JSON"},
        {"cut short", "{\"a\":", "not JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto error = ErrorOf(c.text, *c.kind);
        if (!c.error) {
            EXPECT_EQ(error, std::nullopt);
            continue;
        }
        // Stops here when nothing was raised, as the lines below dereference the error.
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        EXPECT_TRUE(error->starts_with("test document: ")) << *error;
    }
}

TEST(OutsideJsonTest, ReadsValuesInDocumentOrder) {
    JsonValue v = OutsideJson::Parse(
        R"({"z": null, "a": [true, -3, 18446744073709551615, 2.5, "t\u00e9"], "z": {"k": 1}})",
        kKind);
    ASSERT_TRUE(v.IsObject());
    const auto& m = v.Members();
    ASSERT_EQ(m.size(), 2u);
    // A repeated name keeps its first place and takes the last value.
    EXPECT_EQ(m[0].first, "z");
    ASSERT_TRUE(m[0].second.IsObject());
    EXPECT_EQ(m[0].second.Find("k")->AsUnsigned(), 1u);
    EXPECT_EQ(m[1].first, "a");
    const auto& items = v.Find("a")->Items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_TRUE(items[0].AsBoolean());
    EXPECT_EQ(items[1].AsInteger(), -3);
    // The largest unsigned 64-bit number: too big for a signed one, and a double would round it.
    EXPECT_EQ(items[2].AsUnsigned(), 18446744073709551615u);
    EXPECT_EQ(items[3].AsDouble(), 2.5);
    // The raw string hands the parser the escape itself, which comes out as the two UTF-8 bytes of
    // é.
    EXPECT_EQ(items[4].AsString(), "t\xc3\xa9");
    EXPECT_EQ(v.Find("missing"), nullptr);
    // Asking a boolean for members gives an empty list, not an error.
    EXPECT_TRUE(items[0].Members().empty());
}

TEST(OutsideJsonTest, CopiesShareTheTree) {
    JsonValue v = OutsideJson::Parse(List(200), kKind);
    JsonValue copy = v;
    // Equal addresses show that the 200 items were not duplicated.
    EXPECT_EQ(&copy.Items(), &v.Items());
}

TEST(OutsideJsonTest, ReadInBackgroundEndsOnTheMainThreadAtALaterFrame) {
    engine::HeadlessHost host;
    std::function<size_t(const JsonValue&)> count = [](const JsonValue& v) {
        return v.Members().size();
    };
    auto good = OutsideJson::ReadInBackground<size_t>(Wide(3), kKind, count);
    auto bad = OutsideJson::ReadInBackground<size_t>(Wide(300), kKind, count);
    // Not complete before a frame has been stepped, however quickly the reading itself is done.
    EXPECT_FALSE(good.IsCompleted());
    host.StepFrame();
    ASSERT_TRUE(good.IsCompleted());
    EXPECT_EQ(good.GetResult(), 3u);
    ASSERT_TRUE(bad.IsCompleted());
    // The 300 members break the limit of 256; the error waits in the task until its result is
    // asked for.
    EXPECT_THROW(bad.GetResult(), OutsideJsonError);
}

}  // namespace
