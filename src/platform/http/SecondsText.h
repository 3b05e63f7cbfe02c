#pragma once
// Seconds as a person writes them in a message: "30", "2.5".
#include <cstdio>
#include <string>

namespace platform {

inline std::string SecondsText(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", seconds);
    return buf;
}

}  // namespace platform
