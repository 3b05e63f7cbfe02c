#pragma once
// How a transfer ended. A transfer either reached the server and got a status back
// (`Received()`), or failed on the way (`error` says why, `status` is 0).
#include <string>

#include "platform/http/HeaderMap.h"

namespace platform {

enum class HttpFailure {
    None,       // a response arrived (whatever its status)
    Network,    // no connection, name resolution, TLS, transfer aborted
    Timeout,    // connect or whole-request time-out
    TooLarge,   // the response exceeded the client's size limit
    Refused,    // the request itself was refused (bad URL, protocol not allowed, too many
                // redirects, a redirect to another scheme or host)
    Cancelled,  // the client was shut down before the transfer ended
};

struct HttpResult {
    HttpFailure failure = HttpFailure::None;
    std::string error;       // empty when a response arrived with a status below 400
    long status = 0;         // HTTP status of the final response; 0 when none arrived
    std::string statusLine;  // e.g. "HTTP/1.1 404 Not Found"
    std::string body;        // the whole body of the final response
    HeaderMap headers;       // headers of the final response (after redirects)
    std::string finalUrl;    // the URL that answered, when redirects led away from the first

    // True when the server answered, whatever the status.
    bool Received() const { return failure == HttpFailure::None; }
    // True for a network failure or a status of 400 or more.
    bool IsError() const { return !Received() || status >= 400; }
};

}  // namespace platform
