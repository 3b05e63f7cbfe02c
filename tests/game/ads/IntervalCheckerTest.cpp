/*
 * Checks two rules for when an ad may be shown: one allows an ask each time a count reaches its
 * interval, the other once more than a set number of seconds has passed since the last allowed
 * ask. The flag given to IsAvailableShow tells a real ask from a mere look, and a look leaves both
 * the count and the time mark alone. The time tests replace the wall clock with one held by their
 * fixture, so time passes only by the seconds a test adds and a microsecond per read.
 */
#include <gtest/gtest.h>

#include "game/ads/CountIntervalChecker.h"
#include "game/ads/TimeIntervalChecker.h"

namespace {

using Count = AdManager::CountIntervalChecker;
using TimeChecker = AdManager::TimeIntervalChecker;

std::vector<bool> Ask(AdManager::IIntervalChecker& c, int n) {
    std::vector<bool> out;
    for (int i = 0; i < n; ++i) out.push_back(c.IsAvailableShow(true));
    return out;
}

TEST(CountIntervalCheckerTest, Sequences) {
    struct Row {
        int interval, initial;
        std::vector<bool> expected;
    };
    // With interval 3 and initial count 2 the first ask is already the third, so it passes and the
    // next to pass is the fourth. Interval 0 allows none of its asks.
    for (const Row& r : {Row{1, 0, {true, true, true}}, Row{2, 0, {false, true, false, true}},
                         Row{3, 0, {false, false, true, false, false, true}},
                         Row{3, 2, {true, false, false, true}}, Row{0, 0, {false, false, false}}}) {
        Count c(r.interval, r.initial);
        EXPECT_EQ(Ask(c, static_cast<int>(r.expected.size())), r.expected)
            << "interval " << r.interval << " initial " << r.initial;
    }
}

TEST(CountIntervalCheckerTest, LookingCountsNothing) {
    Count c(2);
    std::vector<bool> seen;
    for (int i = 0; i < 4; ++i) {
        // If the two looks counted, callCount would end at 12 instead of 4.
        c.IsAvailableShow(false);
        c.IsAvailableShow(false);
        seen.push_back(c.IsAvailableShow(true));
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(c.callCount, 4);
}

// A clock that moves a microsecond per read, as a real one does between two calls, and jumps
// when the test advances it.
class TimeIntervalCheckerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WallClock::SetSourceForTests([this] { return now += kMicrosecond; });
    }
    // The clock source captures the fixture, so it has to go before the fixture does.
    void TearDown() override { engine::WallClock::SetSourceForTests(nullptr); }
    void Advance(int seconds) { now += seconds; }

    static constexpr double kMicrosecond = 1e-6;
    double now = 1000;  // seconds
};

TEST_F(TimeIntervalCheckerTest, FirstAllowedThenOnePerPeriod) {
    TimeChecker c(300, 300);
    EXPECT_TRUE(c.IsAvailableShow());
    const double first = c.lastTime;
    Advance(120);
    EXPECT_FALSE(c.IsAvailableShow());
    EXPECT_EQ(c.lastTime, first);  // a refusal does not move the mark
    Advance(181);                  // 301 s after the first
    EXPECT_TRUE(c.IsAvailableShow());
    EXPECT_GT(c.lastTime, first);
    EXPECT_FALSE(c.IsAvailableShow());
}

TEST_F(TimeIntervalCheckerTest, ExactlyTheIntervalIsNotEnough) {
    TimeChecker c(10);
    now -= kMicrosecond;  // the read in the check lands exactly 10 s later
    Advance(10);
    now -= kMicrosecond;
    EXPECT_FALSE(c.IsAvailableShow());
    Advance(1);
    EXPECT_TRUE(c.IsAvailableShow());
}

TEST_F(TimeIntervalCheckerTest, LookingDoesNotMoveTheMark) {
    TimeChecker c(300, 300);
    // Both looks say yes because neither sets the mark. The real ask sets it, so the look after it
    // is refused.
    EXPECT_TRUE(c.IsAvailableShow(false));
    EXPECT_TRUE(c.IsAvailableShow(false));
    EXPECT_TRUE(c.IsAvailableShow(true));
    EXPECT_FALSE(c.IsAvailableShow(false));
}

}  // namespace
