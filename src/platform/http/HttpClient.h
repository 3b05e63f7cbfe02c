#pragma once
// An HTTP client on libcurl's multi interface whose every transfer runs on one network thread
// of its own, so no connect, read or allocation of a transfer ever lands in a frame.
// The client itself is main-thread only: Send, Cancel and Poll are called from the main thread,
// and every callback runs there too. A finished transfer is handed back through the frame
// loop's main-thread queue and reported at the start of the next frame; Poll reports whatever
// has finished at once, and applies the whole-request time-out of the client's clock.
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

    // Starts the client's network thread.
    explicit HttpClient(HttpClientOptions options = {});
    // Stops the network thread and ends every transfer still running; their callbacks get
    // HttpFailure::Cancelled (those that had already finished get their outcome). No callback
    // runs after this returns.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts a transfer; `done` is called exactly once on the main thread, at a later frame or
    // Poll (or from the destructor), never from inside Send.
    TransferId Send(HttpRequestData request, Callback done);
    // Stops a transfer without calling its callback. Unknown ids are ignored.
    void Cancel(TransferId id);
    // Reports every transfer finished so far and times out those past the whole-request limit
    // on the client's clock. Never waits. Frames report finished transfers without it.
    void Poll();
    // Transfers started and not yet reported.
    std::size_t InFlight() const;
    // The limits this client was built with.
    const HttpClientOptions& Options() const;
    // Replaces the clock of the whole-request time-out (affects transfers started afterwards).
    void SetClock(std::function<double()> clock);

private:
    struct Impl;
    // Shared so that a delivery posted by the network thread can tell whether the client is
    // still there when the frame loop runs it.
    std::shared_ptr<Impl> impl_;
};

}  // namespace platform
