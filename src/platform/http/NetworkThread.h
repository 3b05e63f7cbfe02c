#pragma once
// The one thread on which an HTTP client's libcurl work runs. Internal to the client: the main
// thread hands it starts and aborts through a locked queue and wakes it; it drives every
// transfer with curl_multi_poll/curl_multi_perform and queues each outcome for the main thread
// to take. No libcurl type shows here.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/http/HttpClientOptions.h"
#include "platform/http/HttpRequestData.h"
#include "platform/http/HttpResult.h"

namespace platform {

class NetworkThread {
public:
    struct Completion {
        std::uint64_t id = 0;
        HttpResult result;
    };

    // Starts the thread. `notify` runs on the network thread each time new completions are
    // queued; it must not block (posting to the main thread is what it is for).
    NetworkThread(HttpClientOptions limits, std::function<void()> notify);
    // Stops the thread (see Stop).
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    // Queues a transfer to start; its outcome shows up in TakeCompleted under `id`.
    void Start(std::uint64_t id, HttpRequestData request);
    // Queues the end of a transfer; it leaves no completion (unless one is already queued).
    void Abort(std::uint64_t id);
    // Every outcome queued since the last call, oldest first.
    std::vector<Completion> TakeCompleted();
    // Aborts every transfer and waits for the thread to end; later starts are ignored.
    // Waits only for the thread's current step, never for the network.
    void Stop();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
