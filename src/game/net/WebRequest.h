#pragma once
// The request a Nembra HttpRequest builds and its HttpResponse later reads: what is sent,
// and, once finished, how it ended. Shared by the two; main thread only.
#include <optional>
#include <string>

#include "platform/http/HttpRequestData.h"
#include "platform/http/HttpResult.h"

namespace Nembra {

struct WebRequest {
    platform::HttpRequestData data;
    bool sent = false;
    bool done = false;
    platform::HttpResult result;
};

}  // namespace Nembra
