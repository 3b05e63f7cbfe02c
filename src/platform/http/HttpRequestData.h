#pragma once
// What to send: method, address, headers and an optional raw body.
#include <cstddef>
#include <optional>
#include <string>

#include "platform/http/HeaderMap.h"

namespace platform {

struct HttpRequestData {
    std::string method = "GET";  // "GET", "POST", "HEAD" or any other token
    std::string url;
    HeaderMap headers;
    std::optional<std::string> body;  // raw bytes; none sends no body
    // A lower response size limit than the client's, for answers known to be small.
    std::optional<std::size_t> maxResponseBytes{};
};

}  // namespace platform
