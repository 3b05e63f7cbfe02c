#pragma once
// What an awaited request raises instead of a response: a network failure (no connection,
// name resolution, time-out, transfer aborted, response too large) or an HTTP status of 400
// or more. Carries the error text, the status and the body the server sent.
#include <stdexcept>
#include <string>

#include "game/net/Bytes.h"
#include "platform/http/HeaderMap.h"
#include "platform/http/HttpResult.h"

namespace Nembra {

class HttpRequestError : public std::runtime_error {
public:
    HttpRequestError(std::string url, const platform::HttpResult& result);

    // The client's error text ("HTTP/1.1 404 Not Found", "Connection refused", ...).
    const std::string& Error() const { return error_; }
    // The HTTP status; 0 when no response arrived.
    long ResponseCode() const { return status_; }
    // The body the server sent with an error status (empty after a network failure).
    const std::string& Text() const { return body_; }
    Bytes Data() const { return ToBytes(body_); }
    const platform::HeaderMap& ResponseHeaders() const { return headers_; }
    const std::string& Url() const { return url_; }
    // True when no HTTP response arrived at all.
    bool IsNetworkError() const { return failure_ != platform::HttpFailure::None; }
    bool IsTimeout() const { return failure_ == platform::HttpFailure::Timeout; }
    // True when the answer was refused for its size.
    bool IsTooLarge() const { return failure_ == platform::HttpFailure::TooLarge; }

private:
    std::string url_;
    std::string error_;
    long status_;
    std::string body_;
    platform::HeaderMap headers_;
    platform::HttpFailure failure_;
};

}  // namespace Nembra
