/*
 * Checks that chart JSON is parsed into notes and sections, and that bad input raises ChartError
 * with a usable reason. Positions in the file are sample counts, which the loader divides by the
 * sample rate to get seconds. Most cases go through Parse on inline text; the last one uses Load
 * on a path that does not exist.
 */
#include "rhythm/ChartLoader.h"

#include <gtest/gtest.h>

#include "ChartFixtures.h"

namespace rhythm {
namespace {

const char* kGood = R"({"format": 1, "title": "T", "stage": 2, "tempo": 120, "audio": "a.wav",
  "sampleRate": 48000, "lengthSamples": 480000,
  "sections": [{"name": "intro", "at": 0}, {"name": "verse", "at": 96000}],
  "notes": [{"type": "long", "lane": 3, "at": 48000, "until": 72000},
            {"type": "tap", "lane": 0, "at": 24000},
            {"type": "swipe", "lane": 1, "at": 96000, "direction": "up"}]})";

TEST(ChartLoader, ReadsNotesInTimeOrderWithTimesInSeconds) {
    Chart c = ChartLoader::Parse(kGood);
    EXPECT_EQ(c.title, "T");
    EXPECT_EQ(c.tempo, 120);
    EXPECT_DOUBLE_EQ(c.length, 10.0);
    ASSERT_EQ(c.notes.size(), 3u);
    EXPECT_EQ(c.notes[0].type, NoteType::Tap);
    EXPECT_DOUBLE_EQ(c.notes[0].time, 0.5);
    EXPECT_EQ(c.notes[1].type, NoteType::Long);
    EXPECT_DOUBLE_EQ(c.notes[1].endTime, 1.5);
    EXPECT_EQ(c.notes[2].direction, SwipeDirection::Up);
    ASSERT_EQ(c.sections.size(), 2u);
    EXPECT_DOUBLE_EQ(c.sections[1].time, 2.0);
    // Three notes give four judgements: the long note counts twice, the tap and the swipe once.
    EXPECT_EQ(c.JudgementCount(), 4);
}

TEST(ChartLoader, RejectsBadChartsWithAReason) {
    struct Case {
        const char* text;
        const char* reason;
    };
    // The header leaves its notes array open, and each note case supplies the closing "]}".
    const std::string head =
        R"({"format": 1, "sampleRate": 48000, "lengthSamples": 10, "notes": [)";
    const Case cases[] = {
        {"not json", "not JSON"},
        {R"({"format": 2, "sampleRate": 48000, "lengthSamples": 1})", "format"},
        {R"({"format": 1, "lengthSamples": 1})", "sampleRate"},
        {R"({"type": "tap", "lane": 4, "at": 0}]})", "lane"},
        {R"({"type": "slide", "lane": 0, "at": 0}]})", "unknown type"},
        {R"({"type": "long", "lane": 0, "at": 100, "until": 100}]})", "end after"},
        {R"({"type": "long", "lane": 0, "at": 100}]})", "until"},
        {R"({"type": "swipe", "lane": 0, "at": 100, "direction": "north"}]})", "direction"},
        {R"({"type": "tap", "lane": 0, "at": -5}]})", "at"},
    };
    for (const Case& c : cases) {
        // Cases that begin with "{" and do not mention "format" are note fragments and get the
        // header in front; the others are complete inputs.
        std::string text =
            c.text[0] == '{' && std::string(c.text).find("format") == std::string::npos
                ? head + c.text
                : c.text;
        try {
            ChartLoader::Parse(text);
            // Parse returning at all is the failure here. An exception of another type is not
            // caught, so it fails the test too.
            ADD_FAILURE() << "accepted: " << text;
        } catch (const ChartError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(ChartLoader, MissingFileIsAnError) {
    EXPECT_THROW(ChartLoader::Load("/nonexistent/stage9.chart.json"), ChartError);
}

}  // namespace
}  // namespace rhythm
