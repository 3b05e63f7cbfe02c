#include "game/ads/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Map = OrderedMap<std::string, int>;

std::vector<std::string> Keys(const Map& m) {
    std::vector<std::string> keys;
    for (const auto& [k, v] : m) keys.push_back(k);
    return keys;
}

TEST(OrderedMapTest, KeepsInsertionOrderThroughSetsAndRemovals) {
    Map m{{"c", 1}, {"a", 2}, {"b", 3}, {"d", 4}};
    m.Set("a", 20);  // an existing key keeps its place
    m.Remove("c");
    m.Remove("nobody");
    m.Set("c", 5);  // a removed key comes back at the end
    EXPECT_EQ(Keys(m), (std::vector<std::string>{"a", "b", "d", "c"}));
    // The index follows the entries that moved.
    for (auto [key, value] : {std::pair{"a", 20}, {"b", 3}, {"d", 4}, {"c", 5}}) {
        ASSERT_NE(m.Find(key), nullptr) << key;
        EXPECT_EQ(*m.Find(key), value) << key;
    }
    EXPECT_EQ(m.Find("e"), nullptr);
    EXPECT_EQ(m.Size(), 4u);
}

}  // namespace
