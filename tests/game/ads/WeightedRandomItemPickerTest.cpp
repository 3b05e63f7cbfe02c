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

// The pick as the ad layer defines it, written out independently: r = trunc(sum * u) in floats.
std::string ReferencePick(const Table& t, float u) {
    int64_t sum = 0;
    for (auto& e : t) sum += e.second;
    auto r = static_cast<int64_t>(static_cast<float>(sum) * u);
    int64_t total = 0;
    for (auto& e : t) {
        total += e.second;
        if (total > r) return e.first;
    }
    return "none";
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

TEST(WeightedRandomItemPickerTest, PickFollowsTheSinglePrecisionRule) {
    // Includes a sum above 2^24, where float rounding decides: B (the 16777217th unit) is never
    // hit.
    for (const Table& t : {Table{{"A", 1}, {"B", 3}}, Table{{"A", 100}, {"B", 1000}, {"C", 1}},
                           Table{{"A", 16777216}, {"B", 1}},
                           Table{{"A", 2147483647}, {"B", 2147483647}, {"C", 5}}}) {
        Picker p(t);
        engine::Random::InitState(99);
        std::vector<float> draws;
        for (int i = 0; i < 2000; ++i) draws.push_back(engine::Random::Value());
        engine::Random::InitState(99);
        for (float u : draws) ASSERT_EQ(p.Pick(), ReferencePick(t, u)) << p.ToString();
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
