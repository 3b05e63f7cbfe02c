#pragma once
// The picker of one ad kind: remembers the provider in front (the current provider) and gives the
// order in which providers are tried.
#include <memory>
#include <vector>

#include "game/ads/AdProvider.h"
#include "game/ads/WeightedRandomItemPicker.h"

class AdPicker {
public:
    using ProviderPtr = std::shared_ptr<AdProvider>;

    // A picker over `ratio` (providers of weight 0 or below are never picked); no current provider.
    explicit AdPicker(const OrderedMap<ProviderPtr, int32_t>& ratio) : picker(ratio) {}

    // The current provider, picking one first if none was picked yet.
    ProviderPtr Current();
    // Draws a new current provider (possibly the same as before) and gives it.
    ProviderPtr PickNext();
    // Makes `current` the current provider, whether or not the picker holds it.
    void SetCurrent(ProviderPtr current) { _Current = std::move(current); }
    // The order of trial: the current provider first, then the others in weighted random order.
    // On a fresh picker the first of the list becomes current. Raises EmptyPickerError when empty.
    std::vector<ProviderPtr> GetShuffleList();

    // The current provider without picking one (null before the first pick).
    const ProviderPtr& PeekCurrent() const { return _Current; }

    WeightedRandomItemPicker<ProviderPtr> picker;

private:
    ProviderPtr _Current;
};
