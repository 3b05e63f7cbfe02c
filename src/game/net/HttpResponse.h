#pragma once
// The answer to a request that succeeded (any status below 400). Reads the finished request
// it shares with the HttpRequest that produced it; a default-made response reads as unfinished.
#include <memory>
#include <optional>
#include <string>

#include "game/net/Bytes.h"
#include "game/net/WebRequest.h"
#include "platform/http/HeaderMap.h"

namespace Nembra {

class HttpResponse {
public:
    HttpResponse() = default;
    explicit HttpResponse(std::shared_ptr<const WebRequest> request) : uwr(std::move(request)) {}

    // True once the request has finished.
    bool IsDone() const { return uwr && uwr->done; }
    // The whole body, or none while unfinished.
    std::optional<Bytes> Data() const;
    // The body as UTF-8 text (a leading byte-order mark dropped), or none while unfinished.
    std::optional<std::string> Text() const;
    // The response headers (names compare without regard to case); empty while unfinished.
    platform::HeaderMap Headers() const;

    std::shared_ptr<const WebRequest> uwr;
};

}  // namespace Nembra
