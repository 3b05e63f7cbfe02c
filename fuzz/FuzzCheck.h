#pragma once
// What every harness shares: a broken promise of the reader under test aborts, so libFuzzer keeps
// the input as a crash; and the game's log stays quiet, so a run spends its time reading.
#include <cstdio>
#include <cstdlib>

#include "engine/core/Log.h"

#define FUZZ_REQUIRE(condition)                                                              \
    do {                                                                                     \
        if (!(condition)) {                                                                  \
            std::fprintf(stderr, "fuzz: broken promise: %s (%s:%d)\n", #condition, __FILE__, \
                         __LINE__);                                                          \
            std::abort();                                                                    \
        }                                                                                    \
    } while (0)

inline void QuietLog() {
    engine::Log::SetEcho(false);
}
