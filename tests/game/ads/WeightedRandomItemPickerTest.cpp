#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/ads/SimpleRandomPicker.h"
#include "game/ads/WeightedRandomItemPicker.h"

namespace {

using Table = OrderedMap<std::string, int32_t>;
using Picker = WeightedRandomItemPicker<std::string>;

// Seeds the generator so that its next draw lies in [lo, hi) and returns that draw, so a test can
// state which draws give which item.
float NextDrawIn(float lo, float hi) {
    for (uint64_t seed = 1; seed < 2000000; ++seed) {
        engine::Random::InitState(seed);
        const float u = engine::Random::Value();
        if (u >= lo && u < hi) {
            engine::Random::InitState(seed);
            return u;
        }
    }
    ADD_FAILURE() << "no seed draws in [" << lo << ", " << hi << ")";
    return -1;
}

TEST(WeightedRandomItemPickerTest, DropsWeightsOfZeroAndBelow) {
    Picker empty(Table{{"A", 0}, {"B", -5}});
    EXPECT_FALSE(empty.HasItem());
    EXPECT_TRUE(empty.ToShuffleList().empty());
    EXPECT_THROW(empty.Pick(), EmptyPickerError);
    EXPECT_THROW(empty.PickAndRemove(), EmptyPickerError);
    EXPECT_EQ(empty.ToString(), "SumWeight: 0, Ratio: [], HasItem: False");
}

TEST(WeightedRandomItemPickerTest, SingleItemIsGivenWithoutDrawing) {
    Picker p(Table{{"A", 0}, {"B", 7}});
    engine::Random::InitState(5);
    float next = engine::Random::Value();
    engine::Random::InitState(5);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(p.Pick(), "B");
    EXPECT_EQ(p.ToShuffleList(), std::vector<std::string>{"B"});
    EXPECT_EQ(engine::Random::Value(), next);  // the generator did not move
}

TEST(WeightedRandomItemPickerTest, ToStringHasTheExactForm) {
    Picker p(Table{{"A", 3}, {"B", 1}});
    EXPECT_EQ(p.ToString(), "SumWeight: 4, Ratio: [A:3, B:1], HasItem: True");
}

// The pick is r = trunc(sum * u) in single precision, then the first item whose running total
// exceeds r. Worked by hand: A=1, B=3 gives A only for r = 0 (u below 1/4); A=100, B=1000, C=1
// gives C only for r = 1100 (u from 1100/1101); with A=16777216, B=1 the sum 2^24 + 1 rounds to
// 2^24 as a float, so r never reaches 2^24 and B is never picked.
TEST(WeightedRandomItemPickerTest, PickFollowsTheSinglePrecisionRule) {
    struct Row {
        Table table;
        float lo, hi;  // the draw
        const char* pick;
    };
    const Row rows[] = {
        {Table{{"A", 1}, {"B", 3}}, 0.0f, 0.1f, "A"},
        {Table{{"A", 1}, {"B", 3}}, 0.2495f, 0.25f, "A"},
        {Table{{"A", 1}, {"B", 3}}, 0.25f, 0.2505f, "B"},
        {Table{{"A", 1}, {"B", 3}}, 0.99f, 1.0f, "B"},
        {Table{{"A", 100}, {"B", 1000}, {"C", 1}}, 0.0f, 0.0905f, "A"},
        {Table{{"A", 100}, {"B", 1000}, {"C", 1}}, 0.0910f, 0.5f, "B"},
        {Table{{"A", 100}, {"B", 1000}, {"C", 1}}, 0.9985f, 0.9990f, "B"},
        {Table{{"A", 100}, {"B", 1000}, {"C", 1}}, 0.9991f, 1.0f, "C"},
        {Table{{"A", 16777216}, {"B", 1}}, 0.9999f, 1.0f, "A"},
    };
    for (const Row& row : rows) {
        Picker p(row.table);
        const float u = NextDrawIn(row.lo, row.hi);
        EXPECT_EQ(p.Pick(), row.pick) << p.ToString() << " u=" << u;
    }
}

TEST(WeightedRandomItemPickerTest, SumOfLargeWeightsDoesNotWrap) {
    Picker p(Table{{"A", 2147483647}, {"B", 2147483647}});
    EXPECT_EQ(p.SumWeight, 4294967294LL);
    engine::Random::InitState(3);
    std::map<std::string, int> seen;
    for (int i = 0; i < 200; ++i) seen[p.Pick()]++;
    EXPECT_GT(seen["A"], 50);
    EXPECT_GT(seen["B"], 50);
}

TEST(WeightedRandomItemPickerTest, PicksFollowTheirWeights) {
    // Chi-square goodness of fit, 2 degrees of freedom; 13.82 is the 0.1 % critical value.
    Picker p(Table{{"A", 100}, {"B", 1000}, {"C", 1}});
    ASSERT_EQ(p.SumWeight, 1101);
    engine::Random::InitState(20240601);
    const int n = 220200;
    std::map<std::string, int> count;
    for (int i = 0; i < n; ++i) count[p.Pick()]++;
    double chi2 = 0;
    for (auto [item, w] :
         std::vector<std::pair<std::string, int>>{{"A", 100}, {"B", 1000}, {"C", 1}}) {
        double expected = n * w / 1101.0;
        chi2 += (count[item] - expected) * (count[item] - expected) / expected;
    }
    EXPECT_LT(chi2, 13.82) << "A " << count["A"] << " B " << count["B"] << " C " << count["C"];
}

TEST(WeightedRandomItemPickerTest, PickAndRemoveTakesTheItemOut) {
    Picker p(Table{{"A", 3}, {"B", 1}});
    // Find a seed whose first pick is A, then check what is left.
    for (uint64_t seed = 1;; ++seed) {
        Picker q = p;
        engine::Random::InitState(seed);
        if (q.PickAndRemove() != "A") continue;
        EXPECT_EQ(q.SumWeight, 1);
        EXPECT_EQ(q.ToString(), "SumWeight: 1, Ratio: [B:1], HasItem: True");
        break;
    }
}

TEST(WeightedRandomItemPickerTest, ShuffleListPlacesEveryItemOnceAndLeavesThePicker) {
    Picker p(Table{{"A", 100}, {"B", 1000}, {"C", 1}, {"D", 50}});
    std::string before = p.ToString();
    engine::Random::InitState(11);
    int bFirst = 0;
    for (int i = 0; i < 500; ++i) {
        auto list = p.ToShuffleList();
        auto sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<std::string>{"A", "B", "C", "D"}));
        bFirst += list.front() == "B";
    }
    EXPECT_EQ(p.ToString(), before);
    EXPECT_GT(bFirst, 400);  // the heaviest item tends to come first (expected 87 %)
}

TEST(SimpleRandomPickerTest, PickShuffleAndEmpty) {
    SimpleRandomPicker<std::string> empty({});
    EXPECT_FALSE(empty.HasItem());
    EXPECT_THROW(empty.Pick(), EmptyPickerError);
    EXPECT_TRUE(empty.ToShuffleList().empty());

    SimpleRandomPicker<std::string> one({"A"});
    EXPECT_EQ(one.ToShuffleList(), std::vector<std::string>{"A"});

    SimpleRandomPicker<std::string> p({"A", "B", "C"});
    engine::Random::InitState(7);
    std::map<std::string, int> count;
    std::map<std::string, int> firsts;
    for (int i = 0; i < 3000; ++i) {
        count[p.Pick()]++;
        auto list = p.ToShuffleList();
        auto sorted = list;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<std::string>{"A", "B", "C"}));
        firsts[list.front()]++;
    }
    for (auto& item : {"A", "B", "C"}) {
        EXPECT_NEAR(count[item], 1000, 120);
        EXPECT_NEAR(firsts[item], 1000, 120);
    }
    EXPECT_EQ(p.ItemList, (std::vector<std::string>{"A", "B", "C"}));
    std::string taken = p.PickAndRemove();
    EXPECT_EQ(p.ItemList.size(), 2u);
    EXPECT_EQ(std::count(p.ItemList.begin(), p.ItemList.end(), taken), 0);
}

}  // namespace
