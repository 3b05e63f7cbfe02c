#pragma once
// Picks items with a chance proportional to their weights. Entries keep the order they were given
// in; that order decides which random draws lead to which item.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "game/ads/EmptyPickerError.h"
#include "game/ads/ItemPicker.h"
#include "game/ads/ItemText.h"
#include "game/ads/OrderedMap.h"

template <class T>
class WeightedRandomItemPicker : public ItemPicker<T> {
public:
    // Keeps, in order, the entries of `ratio` whose weight is above 0.
    explicit WeightedRandomItemPicker(const OrderedMap<T, int32_t>& ratio) {
        for (const auto& [item, weight] : ratio) {
            if (weight <= 0) continue;
            Ratio.Set(item, weight);
        }
        // Recount: a repeated item keeps one entry with its last weight.
        SumWeight = 0;
        for (const auto& e : Ratio) SumWeight += e.second;
    }

    // The sum of the weights in Ratio. Held in 64 bits so that large server weights cannot wrap.
    int64_t SumWeight = 0;
    // The pickable items with their weights (each at least 1), in the given order.
    OrderedMap<T, int32_t> Ratio;

    T Pick() override { return Ratio.At(PickIndex()).first; }

    T PickAndRemove() override {
        size_t index = PickIndex();
        auto [item, weight] = Ratio.At(index);
        SumWeight -= weight;
        Ratio.Remove(item);
        return item;
    }

    bool HasItem() const override { return !Ratio.Empty(); }

    std::vector<T> ToShuffleList() const override {
        if (Ratio.Size() == 1) return {Ratio.At(0).first};
        std::vector<T> list;
        if (Ratio.Empty()) return list;
        WeightedRandomItemPicker copy(Ratio);
        while (copy.HasItem()) list.push_back(copy.PickAndRemove());
        return list;
    }

    // "SumWeight: 4, Ratio: [A:3, B:1], HasItem: True".
    std::string ToString() const {
        std::string entries;
        for (const auto& [item, weight] : Ratio) {
            if (!entries.empty()) entries += ", ";
            entries += ItemText(item) + ":" + std::to_string(weight);
        }
        return "SumWeight: " + std::to_string(SumWeight) + ", Ratio: [" + entries +
               "], HasItem: " + (HasItem() ? "True" : "False");
    }

private:
    // Index of the weighted choice. One entry is given without drawing a random number.
    size_t PickIndex() const {
        if (Ratio.Size() == 1) return 0;
        if (Ratio.Empty()) throw EmptyPickerError();
        // Single precision on purpose: the same draw picks the same item on every platform we
        // ship. For very large sums the product can round up to SumWeight; keep r in range.
        float u = engine::Random::Value();
        int64_t r = static_cast<int64_t>(static_cast<float>(SumWeight) * u);
        if (r >= SumWeight) r = SumWeight - 1;
        int64_t total = 0;
        for (size_t i = 0; i < Ratio.Size(); ++i) {
            total += Ratio.At(i).second;
            if (total > r) return i;
        }
        return Ratio.Size() - 1;  // unreachable while r < SumWeight
    }
};
