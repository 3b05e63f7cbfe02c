#pragma once
// The load state of an ad that a provider keeps between calls.
#include <cstdint>

enum class LoadState : int32_t {
    NONE = 0,
    LOADING = 1,
    LOADED = 2,
    ERROR = 3,
};
