#pragma once
// The client's own limits. Defaults keep a silent or hostile server from holding a request
// for ever or filling memory.
#include <cstddef>
#include <functional>

namespace platform {

struct HttpClientOptions {
    double connectTimeoutSeconds = 10.0;
    double requestTimeoutSeconds = 30.0;  // whole request, connect included
    long maxRedirects = 5;
    std::size_t maxResponseBytes = 16u << 20;  // 16 MiB
    // Clock that the whole-request time-out is measured on, in seconds; empty means the steady
    // wall clock. Network latency is real, so a host's virtual clock is no fit here (it would
    // time out answers that took a few real milliseconds); tests hand in a clock of their own.
    // libcurl keeps a wall-clock timer of the same length either way.
    std::function<double()> clock;
};

}  // namespace platform
