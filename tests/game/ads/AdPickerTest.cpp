/*
 * Checks how a picker built from a provider-to-weight table settles on one current provider and
 * lists the others behind it. The fixture supplies three separate provider objects, and each test
 * builds its own picker, because drawing or setting the current provider changes the picker's
 * state. Later calls are then compared with that remembered choice.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Random.h"
#include "game/ads/AdPicker.h"
#include "game/ads/NopAdProvider.h"

namespace {

using ProviderPtr = AdPicker::ProviderPtr;

class AdPickerTest : public ::testing::Test {
protected:
    ProviderPtr a = NopAdProvider::Class().Create();
    ProviderPtr b = NopAdProvider::Class().Create();
    ProviderPtr c = NopAdProvider::Class().Create();
    OrderedMap<ProviderPtr, int32_t> table{{a, 100}, {b, 1000}, {c, 1}};
};

TEST_F(AdPickerTest, FirstShuffleListSetsCurrentAndLaterListsStartWithIt) {
    engine::Random::InitState(1);
    AdPicker picker(table);
    // PeekCurrent reports the choice without drawing, so it stays null until GetShuffleList or
    // Current has made one.
    EXPECT_EQ(picker.PeekCurrent(), nullptr);
    auto first = picker.GetShuffleList();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(picker.Current(), first.front());
    for (int i = 0; i < 20; ++i) {
        auto list = picker.GetShuffleList();
        ASSERT_EQ(list.size(), 3u);
        EXPECT_EQ(list.front(), first.front());
        EXPECT_EQ(std::count(list.begin(), list.end(), first.front()), 1);
    }
}

TEST_F(AdPickerTest, CurrentPicksOnceAndPickNextDrawsAnew) {
    engine::Random::InitState(2);
    AdPicker picker(table);
    ProviderPtr current = picker.Current();
    EXPECT_NE(current, nullptr);
    EXPECT_EQ(picker.Current(), current);
    int changes = 0;
    for (int i = 0; i < 200; ++i) {
        ProviderPtr before = picker.Current();
        // b holds 1000 of the total weight of 1101, so many draws can repeat the current provider;
        // one change in 200 draws is therefore enough.
        changes += picker.PickNext() != before;
        EXPECT_EQ(picker.Current(), picker.PeekCurrent());
    }
    EXPECT_GT(changes, 0);
}

TEST_F(AdPickerTest, SetCurrentToAStrangerPutsItFirst) {
    ProviderPtr stranger = NopAdProvider::Class().Create();
    AdPicker picker(table);
    picker.SetCurrent(stranger);
    auto list = picker.GetShuffleList();
    // The stranger is not in the table, so it comes on top of the three entries instead of
    // replacing one.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list.front(), stranger);
    for (auto& p : {a, b, c}) EXPECT_EQ(std::count(list.begin(), list.end(), p), 1);
}

TEST_F(AdPickerTest, EmptyPickerRaisesEverywhere) {
    // Weights of 0 and -1 both count as nothing to draw, so a table that has entries still behaves
    // as an empty one.
    AdPicker picker(OrderedMap<ProviderPtr, int32_t>{{a, 0}, {b, -1}});
    EXPECT_THROW(picker.GetShuffleList(), EmptyPickerError);
    EXPECT_THROW(picker.Current(), EmptyPickerError);
    EXPECT_THROW(picker.PickNext(), EmptyPickerError);
}

TEST_F(AdPickerTest, ToStringUsesTheProvidersTextForm) {
    AdPicker picker(OrderedMap<ProviderPtr, int32_t>{{a, 3}, {b, 1}});
    EXPECT_EQ(picker.picker.ToString(),
              "SumWeight: 4, Ratio: [NopAdProvider:3, NopAdProvider:1], HasItem: True");
}

}  // namespace
