#pragma once
// An HTTP client on libcurl's multi interface. Transfers progress only inside Poll(), which
// never blocks, so a frame loop can pump it once per frame while many requests are in flight.
// Main thread only: Send, Cancel and Poll must be called from the same thread, and callbacks
// run inside Poll on that thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/http/HttpClientOptions.h"
#include "platform/http/HttpRequestData.h"
#include "platform/http/HttpResult.h"

namespace platform {

class HttpClient {
public:
    using TransferId = std::uint64_t;
    using Callback = std::function<void(HttpResult&&)>;

    explicit HttpClient(HttpClientOptions options = {});
    // Ends every transfer still running; their callbacks get HttpFailure::Cancelled.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a transfer; `done` is called exactly once, from a later Poll (or the destructor).
    TransferId Send(HttpRequestData request, Callback done);
    // Stops a transfer without calling its callback. Unknown ids are ignored.
    void Cancel(TransferId id);
    // Moves every transfer forward as far as it can without waiting, then reports finished ones.
    void Poll();
    // Transfers started and not yet reported.
    std::size_t InFlight() const;
    // The limits this client was built with.
    const HttpClientOptions& Options() const;
    // Replaces the clock of the whole-request time-out (affects transfers started afterwards).
    void SetClock(std::function<double()> clock);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
