#pragma once
// Picks items by chance. Items are compared by identity (for pointers, the same object).
#include <vector>

template <class T>
class ItemPicker {
public:
    virtual ~ItemPicker() = default;
    // One item by chance; the picker is unchanged. Raises EmptyPickerError when empty.
    virtual T Pick() = 0;
    // One item by chance, removed from the picker. Raises EmptyPickerError when empty.
    virtual T PickAndRemove() = 0;
    // Whether any item is left.
    virtual bool HasItem() const = 0;
    // Every item once, in random order; the picker is unchanged.
    virtual std::vector<T> ToShuffleList() const = 0;
};
