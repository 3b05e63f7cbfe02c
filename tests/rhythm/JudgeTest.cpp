/*
 * Feeds timed inputs to a judge over small hand-made charts and the three stage charts, and
 * compares the verdicts and score with expected values. Inputs carry song time in seconds, and
 * Advance moves time on so that notes left unplayed turn into misses. Verdicts come back through
 * callbacks into a recorder, which logs them and passes them to a score keeper. The last tests run
 * the score keeper alone, then check that the autoplayer's planned inputs are repeatable for a
 * seed and give the expected share of grades.
 */
#include "rhythm/Judge.h"

#include <gtest/gtest.h>

#include "ChartFixtures.h"
#include "rhythm/Autoplayer.h"
#include "rhythm/ScoreKeeper.h"
#include "rhythm/ScoreRule.h"

namespace rhythm {
namespace {

using testing::Long;
using testing::MakeChart;
using testing::Swipe;
using testing::Tap;

// A judge that records every verdict and long-note start.
struct Recorder {
    // Both callbacks capture this, so a Recorder must stay where it was built: a copy or move
    // would carry callbacks that still write into the old object. Tests that need the result
    // elsewhere return the log, not the recorder.
    explicit Recorder(const Chart& chart) : judge(chart) {
        judge.onJudged = [this](const Judgement& j) {
            log.push_back(j);
            keeper.Apply(j);
        };
        judge.onLongStarted = [this](int note) { longStarts.push_back(note); };
    }
    Judge judge;
    ScoreKeeper keeper;
    std::vector<Judgement> log;
    std::vector<int> longStarts;
};

TEST(ScoreRule, GradesByDistanceFromTheNoteEitherSide) {
    struct Case {
        double error;
        Grade grade;
    };
    // The cases straddle each boundary: 20 ms is still Perfect and 20.1 ms is Great, 45 ms is
    // Great and 46 ms Good, 90 ms is Good and 91 ms Bad, 135 ms is Bad and 135.1 ms a Miss. The
    // sign, negative for early, has no effect on the grade.
    const Case cases[] = {{0.0, Grade::Perfect},  {0.020, Grade::Perfect}, {-0.020, Grade::Perfect},
                          {0.0201, Grade::Great}, {-0.045, Grade::Great},  {0.046, Grade::Good},
                          {-0.090, Grade::Good},  {0.091, Grade::Bad},     {-0.135, Grade::Bad},
                          {0.1351, Grade::Miss},  {-0.5, Grade::Miss}};
    for (const auto& c : cases) EXPECT_EQ(ScoreRule::GradeFor(c.error), c.grade) << c.error;
}

TEST(Judge, PerfectAutoplayScoresExactlyTheChartMaximum) {
    for (int stage = 1; stage <= 3; ++stage) {
        const Chart chart = testing::StageChart(stage);
        Recorder r(chart);
        for (const auto& input : Autoplayer::Plan(chart)) r.judge.Apply(input);
        // One second past the end is longer than the widest window, so even a note on the chart's
        // last moment is settled before Finished is asked.
        r.judge.Advance(chart.length + 1);
        SCOPED_TRACE(stage);
        EXPECT_TRUE(r.judge.Finished());
        EXPECT_EQ(r.keeper.score, chart.MaxScore());
        // Judgements are counted, not notes: a long note brings two, one for its head and one for
        // its tail, and both add to the combo.
        EXPECT_EQ(r.keeper.Count(Grade::Perfect), chart.JudgementCount());
        EXPECT_EQ(r.keeper.bestCombo, chart.JudgementCount());
        EXPECT_EQ(r.keeper.misses, 0);
    }
}

TEST(Judge, NoteIsMissedOnlyOnceItsLastWindowHasPassed) {
    const Chart chart = MakeChart({Tap(0, 1.0)});
    Recorder r(chart);
    // Exactly on the edge the note is still open; the miss needs a time beyond it.
    r.judge.Advance(1.0 + ScoreRule::kBadWindow);
    EXPECT_TRUE(r.log.empty()) << "still playable at the window's edge";
    r.judge.Advance(1.2);
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].grade, Grade::Miss);
    // The miss is stamped with the moment the window closed, not with the 1.2 that Advance was
    // given, so a long frame does not shift it.
    EXPECT_DOUBLE_EQ(r.log[0].time, 1.0 + ScoreRule::kBadWindow);
    EXPECT_EQ(r.keeper.misses, 1);
    // A press at 1.1 is 100 ms late and would have been Bad had it come first. Advance has already
    // booked the miss, so the press finds no note to take.
    r.judge.Press(0, 1.1);
    EXPECT_EQ(r.log.size(), 1u) << "a missed note cannot be hit afterwards";
}

TEST(Judge, InputsAreJudgedByTheirOwnTimestampNotTheFrameTheyArriveIn) {
    const Chart chart = MakeChart({Tap(2, 1.0), Tap(2, 1.5)});
    Recorder r(chart);
    r.judge.Press(2, 1.013);  // arrives late in a long frame: still 13 ms late, not more
    r.judge.Release(2, 1.05);
    // The error is input time minus note time: 1.47 - 1.5 = -0.030, early, and between the 20 ms
    // and 45 ms limits, hence Great.
    r.judge.Press(2, 1.47);
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_NEAR(r.log[0].error, 0.013, 1e-9);
    EXPECT_EQ(r.log[0].grade, Grade::Perfect);
    EXPECT_NEAR(r.log[1].error, -0.030, 1e-9);
    EXPECT_EQ(r.log[1].grade, Grade::Great);
}

TEST(Judge, PressTooEarlyIsIgnoredAndKeepsTheNote) {
    const Chart chart = MakeChart({Tap(1, 1.0)});
    Recorder r(chart);
    // 200 ms early is outside the 135 ms window, so the press must neither be judged nor use up
    // the note that the press at 1.0 then hits.
    r.judge.Press(1, 0.8);
    r.judge.Release(1, 0.85);
    EXPECT_TRUE(r.log.empty());
    r.judge.Press(1, 1.0);
    ASSERT_EQ(r.log.size(), 1u);
    EXPECT_EQ(r.log[0].grade, Grade::Perfect);
}

TEST(Judge, PressInAnotherLaneDoesNotHitTheNote) {
    const Chart chart = MakeChart({Tap(1, 1.0)});
    Recorder r(chart);
    r.judge.Press(2, 1.0);
    EXPECT_TRUE(r.log.empty());
}

TEST(Judge, LongNoteIsJudgedAtPressAndAtRelease) {
    struct Case {
        const char* what;
        double release;  // < 0: held through
        Grade tail;
    };
    // The tail is graded by the same distances as a tap: 1.97 is 30 ms before the end, so Great,
    // and 1.5 is 500 ms before it, so Miss.
    const Case cases[] = {
        {"held through", -1, Grade::Perfect},
        {"released a little early", 1.97, Grade::Great},
        {"released far too early", 1.5, Grade::Miss},
        {"released on the end", 2.0, Grade::Perfect},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Chart chart = MakeChart({Long(3, 1.0, 2.0)});
        Recorder r(chart);
        // 50 ms late is just past the 45 ms limit for Great, so the head is Good in each case,
        // whatever the tail brings.
        r.judge.Press(3, 1.05);
        ASSERT_EQ(r.log.size(), 1u);
        EXPECT_EQ(r.log[0].part, NotePart::Head);
        EXPECT_EQ(r.log[0].grade, Grade::Good);
        EXPECT_EQ(r.longStarts, std::vector<int>{0});
        // HeldNote gives the index of the note held in a lane, here 0 for the chart's one note,
        // and -1 once the tail has been judged.
        EXPECT_EQ(r.judge.HeldNote(3), 0);
        if (c.release >= 0) r.judge.Release(3, c.release);
        // With no release sent, this step past the end is what judges the tail of the held-through
        // case. In the other cases the tail is already settled and nothing is added.
        r.judge.Advance(3.0);
        r.judge.Release(3, 3.0);  // a release after the end changes nothing
        ASSERT_EQ(r.log.size(), 2u);
        EXPECT_EQ(r.log[1].part, NotePart::Tail);
        EXPECT_EQ(r.log[1].grade, c.tail);
        EXPECT_EQ(r.judge.HeldNote(3), -1);
        EXPECT_TRUE(r.judge.Finished());
    }
}

TEST(Judge, UnplayedLongNoteMissesBothEnds) {
    const Chart chart = MakeChart({Long(0, 1.0, 2.0), Tap(1, 2.5)});
    Recorder r(chart);
    // At 1.5 the long note's end at 2.0 is still ahead, yet both verdicts are in: missing the head
    // books the tail at once. The tap at 2.5 stays open and adds nothing.
    r.judge.Advance(1.5);
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[0].grade, Grade::Miss);
    EXPECT_EQ(r.log[1].part, NotePart::Tail);
    EXPECT_EQ(r.log[1].grade, Grade::Miss);
    EXPECT_TRUE(r.longStarts.empty());
    EXPECT_EQ(r.keeper.misses, 2);
}

TEST(Judge, SwipeNeedsItsDirectionAndIgnoresLanes) {
    const Chart chart = MakeChart({Swipe(SwipeDirection::Right, 1.0), Tap(1, 1.0)});
    Recorder r(chart);
    r.judge.Press(1, 1.0);
    ASSERT_EQ(r.log.size(), 1u) << "the tap, not the swipe drawn in its lane";
    // The verdict names its note by index into the chart, so the type is looked up there.
    EXPECT_EQ(chart.notes[static_cast<size_t>(r.log[0].note)].type, NoteType::Tap);
    // The wrong direction is neither a hit nor a miss: the swipe stays open and the right one at
    // 1.03, 30 ms late, still earns Great.
    r.judge.Swipe(SwipeDirection::Left, 1.01);
    EXPECT_EQ(r.log.size(), 1u);
    r.judge.Swipe(SwipeDirection::Right, 1.03);
    ASSERT_EQ(r.log.size(), 2u);
    EXPECT_EQ(r.log[1].grade, Grade::Great);
}

TEST(Judge, MissesComeInSongTimeOrderAcrossLanes) {
    // The notes are listed out of time order on purpose for the check below. Their indices follow
    // the list, so by time (1.0, 1.05, 1.1, 1.2) the misses read 0, 2, 1, 3, and the long note's
    // tail adds a second 3.
    const Chart chart =
        MakeChart({Tap(3, 1.0), Tap(0, 1.1), Swipe(SwipeDirection::Up, 1.05), Long(2, 1.2, 1.6)});
    Recorder r(chart);
    r.judge.Advance(5.0);
    std::vector<int> order;
    for (const auto& j : r.log) order.push_back(j.note);
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1, 3, 3}));
}

TEST(ScoreKeeper, ComboBreaksOnBadAndMissAndBestComboStays) {
    ScoreKeeper k;
    // The combo runs 1, 2, 3, falls to 0 on Bad, climbs to 1 on Perfect and falls to 0 on Miss, so
    // the best stays 3. Bad breaks the combo but is not counted among the misses.
    for (Grade g :
         {Grade::Perfect, Grade::Great, Grade::Good, Grade::Bad, Grade::Perfect, Grade::Miss})
        k.Apply(Judgement{0, NotePart::Head, g, 0, 0});
    EXPECT_EQ(k.combo, 0);
    EXPECT_EQ(k.bestCombo, 3);
    EXPECT_EQ(k.misses, 1);
    // The sum is 320; Bad still earns its 10 points.
    EXPECT_EQ(k.score, (100 + 0) + (70 + 0) + (40 + 0) + 10 + (100 + 0) + 0);
    EXPECT_EQ(k.Count(Grade::Perfect), 2);
    k.Reset();
    EXPECT_EQ(k.score, 0);
    EXPECT_EQ(k.bestCombo, 0);
    EXPECT_EQ(k.Count(Grade::Perfect), 0);
}

TEST(ScoreKeeper, ScoreNeverWrapsPastTheLargest32BitValue) {
    ScoreKeeper k;
    // 47 points below the limit, so the 100 of a Perfect would overflow by 53. The score has to
    // stop at the limit instead of turning negative.
    k.score = 2147483600;
    k.Apply(Judgement{0, NotePart::Head, Grade::Perfect, 0, 0});
    EXPECT_EQ(k.score, 2147483647);
}

TEST(Autoplayer, HitRatePlaysThatShareOfNotesTheSameWayForTheSameSeed) {
    const Chart chart = testing::StageChart(2);
    auto play = [&](double hitRate, uint64_t seed) {
        Recorder r(chart);
        for (const auto& input : Autoplayer::Plan(chart, hitRate, seed)) r.judge.Apply(input);
        r.judge.Advance(chart.length + 1);
        return r.log;
    };
    // The first two runs differ in nothing and must match verdict for verdict; the third changes
    // just the seed and must pick other notes.
    const auto a = play(0.7, 42), b = play(0.7, 42), c = play(0.7, 43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    int hit = 0;
    for (const auto& j : a) hit += j.grade == Grade::Perfect;
    EXPECT_NEAR(static_cast<double>(hit) / chart.JudgementCount(), 0.7, 0.06);
    // No timing spread is passed, so a note is either played exactly on time or left out, and no
    // grade between the two can appear.
    for (const auto& j : a) EXPECT_TRUE(j.grade == Grade::Perfect || j.grade == Grade::Miss);
    int none = 0;
    for (const auto& j : play(0.0, 1)) none += j.grade == Grade::Miss;
    EXPECT_EQ(none, chart.JudgementCount());
}

// A spread of 30 ms: about half the judgements within ±20 ms (Perfect), and the rest spread
// over Great, Good and a few Bad, the same for the same seed; a lane is never pressed twice over.
TEST(Autoplayer, TimingSpreadGivesLifelikeGradesAndNeverOverlapsALane) {
    const Chart chart = testing::StageChart(3);
    // The last argument is the timing spread in seconds; the hit rate of 1.0 means no note is left
    // out on purpose.
    auto plan = [&](uint64_t seed) { return Autoplayer::Plan(chart, 1.0, seed, 0.030); };
    const auto inputs = plan(7);
    EXPECT_EQ(inputs, plan(7));
    EXPECT_NE(inputs, plan(8));

    std::array<bool, kLaneCount> held{};
    for (const auto& e : inputs) {
        // Swipes belong to no lane, so they take no part in the press and release bookkeeping.
        if (e.kind == LaneInputEvent::Kind::Swipe) continue;
        const bool press = e.kind == LaneInputEvent::Kind::Press;
        // A press must find its lane up and a release must find it down. Two presses in a row
        // would compare true with true and fail.
        EXPECT_NE(held[static_cast<size_t>(e.lane)], press)
            << "lane " << e.lane << " at " << e.time;
        held[static_cast<size_t>(e.lane)] = press;
    }

    Recorder r(chart);
    for (const auto& input : inputs) r.judge.Apply(input);
    r.judge.Advance(chart.length + 1);
    ASSERT_EQ(static_cast<int>(r.log.size()), chart.JudgementCount());
    const double all = chart.JudgementCount();
    EXPECT_NEAR(r.keeper.Count(Grade::Perfect) / all, 0.50, 0.08);
    EXPECT_GT(r.keeper.Count(Grade::Great), 0.2 * all);
    EXPECT_GT(r.keeper.Count(Grade::Good), 0);
    // Bad and Miss together stay below one judgement in twenty, which bounds how far the spread
    // may push an input.
    EXPECT_LT(r.keeper.Count(Grade::Bad) + r.keeper.Count(Grade::Miss), 0.05 * all);
}

}  // namespace
}  // namespace rhythm
