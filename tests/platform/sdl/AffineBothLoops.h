#pragma once
// Runs a check of the affine blit with the 256-bit loop (where the processor has it) and with the
// two-pixel loop other processors run.
#include <gtest/gtest.h>

#include <functional>

#include "platform/sdl/WideLoops.h"

inline void OnBothLoops(const std::function<void()>& check) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "256-bit loop" : "two-pixel loop");
        platform::sdl::AllowWideLoops(wide);
        check();
    }
    platform::sdl::AllowWideLoops(true);
}
