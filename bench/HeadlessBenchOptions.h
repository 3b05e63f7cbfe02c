#pragma once
// The headless host the frame benchmarks measure: the window size a player starts with.
#include "platform/HostOptions.h"

inline platform::HostOptions HeadlessBenchOptions() {
    platform::HostOptions options;
    options.headless = true;
    options.width = 1280;
    options.height = 720;
    return options;
}
