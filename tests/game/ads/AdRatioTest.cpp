/*
 * Checks how a JSON document with banner, interstitial and rewardVideo tables is turned into
 * name-to-weight tables, and when it is refused. Weights go through one conversion that accepts
 * several JSON types, rounds fractions and keeps to the 32-bit range. One bad weight or table
 * rejects the whole document with AdRatioError, so callers get either all three tables or none.
 * The later tests feed in oversized, deeply nested and malformed text and expect that same error
 * type.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "game/ads/AdRatio.h"
#include "game/net/HostileJson.h"

namespace {

using Ratio = AdManager::AdRatio;
using Rows = std::vector<std::pair<std::string, int32_t>>;

Rows RowsOf(const AdManager::NameTable& t) {
    // Copies the table into a vector so that a comparison covers the order of the entries as well
    // as their values.
    return Rows(t.begin(), t.end());
}

// The interstitial table of a document whose only weight is `weight` (given as JSON text).
std::optional<int32_t> WeightOf(const std::string& weight) {
    std::string doc =
        R"({"banner": {}, "interstitial": {"unity": )" + weight + R"(}, "rewardVideo": {}})";
    try {
        Ratio r = Ratio::fromJson(doc);
        const int32_t* w = r.interstitial.Find("unity");
        // The -999 stands for a document that was accepted but has no "unity" entry. It keeps that
        // case apart from a rejection, which gives nullopt, and no expected row uses it.
        return w ? *w : -999;
    } catch (const AdRatioError&) {
        return std::nullopt;
    }
}

TEST(AdRatioTest, ReadsTheThreeTablesInDocumentOrder) {
    // The unknown key "extra" is ignored, even though its value is a number and not a table.
    Ratio r = Ratio::fromJson(
        R"({"banner": {"nop": 100}, "interstitial": {"unity": 100, "adMob": 1000, "selfAds": 1},)"
        R"( "rewardVideo": {"unity": 10000}, "extra": 5})");
    EXPECT_EQ(RowsOf(r.banner), (Rows{{"nop", 100}}));
    EXPECT_EQ(RowsOf(r.interstitial), (Rows{{"unity", 100}, {"adMob", 1000}, {"selfAds", 1}}));
    EXPECT_EQ(RowsOf(r.rewardVideo), (Rows{{"unity", 10000}}));
    // The same names in the opposite order must come out in that order, which rules out a table
    // that sorts its keys or uses a fixed provider order.
    Ratio reversed = Ratio::fromJson(
        R"({"banner": {}, "interstitial": {"selfAds": 1, "unity": 2}, "rewardVideo": {}})");
    EXPECT_EQ(RowsOf(reversed.interstitial), (Rows{{"selfAds", 1}, {"unity", 2}}));
}

TEST(AdRatioTest, WeightConversions) {
    struct Row {
        const char* json;
        std::optional<int32_t> weight;  // none: the document is rejected
    };
    // Halves round to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. The range
    // applies after rounding, so 2147483647.4 is accepted as 2147483647, while 2147483647.5 would
    // become 2147483648 and is rejected. Null and false count as 0 and true as 1. A string must
    // hold a whole number with at most one sign; spaces around it are allowed, but "1.5" is
    // refused although the bare number 1.5 is not.
    for (const Row& r : {Row{"7", 7},
                         Row{"-3", -3},
                         Row{"0", 0},
                         Row{"2.5", 2},
                         Row{"3.5", 4},
                         Row{"-2.5", -2},
                         Row{"0.5", 0},
                         Row{"1.5", 2},
                         Row{"2.4999", 2},
                         Row{"1e2", 100},
                         Row{"5.0", 5},
                         Row{"null", 0},
                         Row{"true", 1},
                         Row{"false", 0},
                         Row{R"("42")", 42},
                         Row{R"(" -7 ")", -7},
                         Row{R"("+8")", 8},
                         Row{"2147483647", 2147483647},
                         Row{"-2147483648", INT32_MIN},
                         Row{"2147483647.4", 2147483647},
                         Row{"2147483648", std::nullopt},
                         Row{"-2147483649", std::nullopt},
                         Row{"2147483647.5", std::nullopt},
                         Row{"1e10", std::nullopt},
                         Row{"18446744073709551616", std::nullopt},
                         Row{R"("2147483648")", std::nullopt},
                         Row{R"("1.5")", std::nullopt},
                         Row{R"("abc")", std::nullopt},
                         Row{R"("")", std::nullopt},
                         Row{R"("12abc")", std::nullopt},
                         Row{R"("+-5")", std::nullopt},
                         Row{R"("-+5")", std::nullopt},
                         Row{R"("++5")", std::nullopt},
                         Row{R"("--5")", std::nullopt},
                         Row{"[1]", std::nullopt},
                         Row{"{}", std::nullopt}}) {
        EXPECT_EQ(WeightOf(r.json), r.weight) << r.json;
    }
}

TEST(AdRatioTest, RejectsDocumentsOfTheWrongShape) {
    for (const char* doc : {
             "",
             "not json",
             "[]",
             "42",
             "null",
             R"({"banner": {}, "interstitial": {}})",
             R"({"banner": {}, "interstitial": {}, "rewardVideo": []})",
             R"({"banner": 1, "interstitial": {}, "rewardVideo": {}})",
             R"({"banner": {}, "interstitial": null, "rewardVideo": {}})",
             R"({"banner": {}, "interstitial": {}, "rewardVideo": {}})"
             "trailing",
         }) {
        EXPECT_THROW(Ratio::fromJson(doc), AdRatioError) << doc;
    }
}

// Documents a hostile server could send: each is refused as a whole, quickly and without
// exhausting the stack.
TEST(AdRatioTest, RefusesDeepWideAndPaddedDocuments) {
    auto withWeight = [](const std::string& value) {
        return R"({"banner": {}, "interstitial": {"unity": )" + value + R"(}, "rewardVideo": {}})";
    };
    std::string wide = R"({"banner": {}, "interstitial": )" + hostilejson::WideTable(100'000) +
                       R"(, "rewardVideo": {}})";
    struct Case {
        const char* what;
        std::string doc;
        const char* reason;
    };
    // The first case is 60,000 bytes of nesting plus a short wrapper, which stays under the
    // 65536-byte limit, so the depth rule has to be the one that refuses it. The last case passes
    // the length 3 explicitly, because a string built from the literal alone would stop at its
    // leading NUL and add nothing.
    const Case cases[] = {
        {"a weight nested 30,000 deep (60 KB)", withWeight(hostilejson::Nested(30'000)),
         "nested deeper than 64"},
        {"100,000 providers", wide, "bytes, more than the 65536 allowed"},
        {"NUL and garbage after a good document", withWeight("1") + std::string("\0\xff\xfe", 3),
         "NUL byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto error = hostilejson::ErrorOf<AdRatioError>([&] { Ratio::fromJson(c.doc); });
        ASSERT_TRUE(error.has_value());
        // Checking the reason shows that the intended rule refused the document and not some other
        // one that happens to raise the same error type.
        EXPECT_NE(error->find(c.reason), std::string::npos) << *error;
        EXPECT_TRUE(error->starts_with("ratio document: ")) << *error;
    }
}

// Every document of the JSON parsing suite, as a ratio document: none has the three tables, so
// each is rejected with AdRatioError, whatever the parser makes of it; nothing crashes.
TEST(AdRatioTest, JsonParsingSuiteDocumentsAreRejectedCleanly) {
    auto dir = std::filesystem::path(LUMIVALE_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        // Binary mode keeps the bytes as they are on disk, with no newline translation before they
        // reach the parser.
        std::ifstream in(entry.path(), std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_THROW(Ratio::fromJson(text), AdRatioError) << entry.path().filename();
        ++files;
    }
    // Without this count, an empty folder would let the loop pass without checking anything.
    EXPECT_GT(files, 300);
}

}  // namespace
