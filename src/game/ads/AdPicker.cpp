/*
 * Keeps one provider in front of a weighted picker; GetShuffleList leads with it until PickNext or
 * SetCurrent replaces it.
 */
#include "game/ads/AdPicker.h"

#include <algorithm>

AdPicker::ProviderPtr AdPicker::Current() {
    if (!_Current) PickNext();
    return _Current;
}

AdPicker::ProviderPtr AdPicker::PickNext() {
    _Current = picker.Pick();
    return _Current;
}

std::vector<AdPicker::ProviderPtr> AdPicker::GetShuffleList() {
    // With a current provider set, an empty picker gives a list of one instead of raising.
    if (_Current) {
        std::vector<ProviderPtr> list{_Current};
        for (auto& p : picker.ToShuffleList())
            if (p != _Current) list.push_back(p);
        return list;
    }
    std::vector<ProviderPtr> list = picker.ToShuffleList();
    if (list.empty()) throw EmptyPickerError();
    _Current = list.front();
    return list;
}
