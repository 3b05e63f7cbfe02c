#pragma once
// Every call the game makes to a web server: a GET, POST or HEAD that always carries the
// "X-DEVICE" header, built in a fluent style and awaited directly:
//     auto res = co_await HttpRequest::Post(url).SetRawUTF8(message, "text/plain");
// Awaiting sends the request once and yields an HttpResponse, or raises HttpRequestError for a
// network failure or a status of 400 or more. Main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/task/Task.h"
#include "game/net/Bytes.h"
#include "game/net/HttpResponse.h"
#include "game/net/WebRequest.h"

namespace Nembra {

class HttpRequest {
public:
    static HttpRequest Get(std::string url);
    static HttpRequest Post(std::string url);
    static HttpRequest Head(std::string url);

    // Sets request header `name` (a later call with the same name replaces the value).
    HttpRequest& AddHeader(std::string name, std::string value);
    // Uses `rawData` as the request body.
    HttpRequest& SetRawData(Bytes rawData);
    // Sets "Content-Type" and uses the UTF-8 bytes of `text` (no byte-order mark) as the body.
    HttpRequest& SetRawUTF8(std::string_view text, std::string contentType = "text/plain");
    // Refuses a response body over `bytes` while it arrives (a request error that IsTooLarge),
    // for answers known to be small: a hostile server cannot make the game hold megabytes.
    HttpRequest& SetMaxResponseBytes(std::size_t bytes);

    // Sends the request; the task ends with the response or HttpRequestError. A request is sent
    // only once: a second send fails with std::logic_error.
    engine::Task<HttpResponse> SendRequest() const;
    // Awaiting a request sends it.
    auto operator co_await() const { return SendRequest().operator co_await(); }

    // The device model every request reports, read from the provider once, before the first
    // request is built.
    static const std::string& DeviceModel();
    // Where the device model comes from (the system's model lookup); resets the value read.
    static void SetDeviceModelProvider(std::function<std::string()> provider);

    const std::shared_ptr<WebRequest>& Request() const { return req; }

private:
    HttpRequest(std::string method, std::string url);
    std::shared_ptr<WebRequest> req;
};

}  // namespace Nembra
