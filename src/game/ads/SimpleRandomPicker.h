#pragma once
// Picks items with equal chance.
#include <utility>
#include <vector>

#include "engine/core/Random.h"
#include "game/ads/EmptyPickerError.h"
#include "game/ads/ItemPicker.h"

template <class T>
class SimpleRandomPicker : public ItemPicker<T> {
public:
    // Copies `items` into ItemList, in order.
    explicit SimpleRandomPicker(std::vector<T> items) : ItemList(std::move(items)) {}

    std::vector<T> ItemList;

    T Pick() override { return ItemList[PickIndex()]; }

    T PickAndRemove() override {
        size_t index = PickIndex();
        T item = ItemList[index];
        ItemList.erase(ItemList.begin() + static_cast<std::ptrdiff_t>(index));
        return item;
    }

    bool HasItem() const override { return !ItemList.empty(); }

    std::vector<T> ToShuffleList() const override {
        std::vector<T> copy = ItemList;
        if (copy.size() < 2) return copy;
        int n = static_cast<int>(copy.size());
        for (int p = 0; p <= n - 2; ++p) {
            int j = engine::Random::Range(p, n);
            std::swap(copy[p], copy[j]);
        }
        return copy;
    }

private:
    size_t PickIndex() const {
        if (ItemList.empty()) throw EmptyPickerError();
        auto index =
            static_cast<size_t>(engine::Random::Value() * static_cast<float>(ItemList.size()));
        return index < ItemList.size() ? index : ItemList.size() - 1;
    }
};
