#pragma once
// A picker was asked for an item while it holds none.
#include <stdexcept>

class EmptyPickerError : public std::runtime_error {
public:
    EmptyPickerError() : std::runtime_error("the picker has no item to pick") {}
};
