// DESIGN: two sides, one lock between them.
// - The main-thread side (this file) keeps, per transfer, its callback and its deadline on the
//   client's clock. Send and Cancel only queue a command for the network thread and wake it;
//   neither ever touches libcurl's transfer state, so they cost a lock and a wake-up.
// - The network thread (NetworkThread) owns the multi handle and every easy handle. It sleeps in
//   curl_multi_poll (at most 100 ms, so it also sees a stop), runs curl_multi_perform, reads
//   outcomes with curl_multi_info_read and queues them under the lock.
// - Whenever outcomes are queued, the network thread posts a delivery to the frame loop
//   (engine::FrameLoop::PostToMainThread); it runs at the start of the next frame, takes the
//   queue and calls the callbacks there, on the main thread. The delivery holds only a weak
//   reference, so one that runs after the client is gone (or is dropped by a frame-loop reset)
//   does nothing. Poll takes the queue the same way, for callers that pump by hand, and times
//   out transfers past their deadline.
// - An outcome whose transfer was cancelled or timed out in the meantime finds no callback and
//   is dropped, so each callback runs at most once.
#include "platform/http/HttpClient.h"

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "platform/http/NetworkThread.h"
#include "platform/http/SecondsText.h"

namespace platform {
namespace {

double SteadySecondsText() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

HttpResult Cancelled() {
    HttpResult r;
    r.failure = HttpFailure::Cancelled;
    r.error = "Request cancelled";
    return r;
}

}  // namespace

struct HttpClient::Impl {
    struct Pending {
        Callback done;
        double deadline = 0;
    };

    HttpClientOptions options;
    TransferId nextId = 1;
    std::unordered_map<TransferId, Pending> pending;
    std::unique_ptr<NetworkThread> network;
    bool closed = false;

    double Now() const { return options.clock ? options.clock() : SteadySecondsText(); }

    // Calls the callback of `id` (if it still has one) with `result`.
    void Report(TransferId id, HttpResult&& result) {
        auto it = pending.find(id);
        if (it == pending.end()) return;  // cancelled or timed out meanwhile
        Callback done = std::move(it->second.done);
        pending.erase(it);
        if (done) done(std::move(result));
    }

    void Deliver() {
        if (closed) return;
        for (auto& c : network->TakeCompleted()) {
            if (closed) return;  // a callback shut the client down; the rest ended as cancelled
            Report(c.id, std::move(c.result));
        }
    }

    void ExpireLate() {
        if (closed || pending.empty()) return;
        double now = Now();
        std::vector<TransferId> late;
        for (auto& [id, p] : pending)
            if (now >= p.deadline) late.push_back(id);
        for (TransferId id : late) {
            if (closed) return;
            if (!pending.contains(id)) continue;  // an earlier callback cancelled it
            network->Abort(id);
            HttpResult r;
            r.failure = HttpFailure::Timeout;
            r.error = "Request timeout after " + SecondsText(options.requestTimeoutSeconds) + " s";
            Report(id, std::move(r));
        }
    }

    void Close() {
        if (closed) return;
        network->Stop();
        // Outcomes that made it before the stop are reported as they are.
        for (auto& c : network->TakeCompleted()) Report(c.id, std::move(c.result));
        closed = true;
        // Callbacks may send again; those transfers end as cancelled too.
        while (!pending.empty()) {
            auto ids = std::move(pending);
            pending.clear();
            for (auto& [id, p] : ids)
                if (p.done) p.done(Cancelled());
        }
    }
};

HttpClient::HttpClient(HttpClientOptions options) : impl_(new Impl) {
    impl_->options = std::move(options);
    std::weak_ptr<Impl> weak = impl_;
    auto postDelivery = [weak] {
        engine::FrameLoop::PostToMainThread([weak] {
            if (auto self = weak.lock()) self->Deliver();
        });
    };
    impl_->network = std::make_unique<NetworkThread>(impl_->options, postDelivery);
}

HttpClient::~HttpClient() {
    impl_->Close();
}

HttpClient::TransferId HttpClient::Send(HttpRequestData request, Callback done) {
    TransferId id = impl_->nextId++;
    impl_->pending.emplace(
        id, Impl::Pending{std::move(done), impl_->Now() + impl_->options.requestTimeoutSeconds});
    impl_->network->Start(id, std::move(request));
    return id;
}

void HttpClient::Cancel(TransferId id) {
    if (impl_->pending.erase(id)) impl_->network->Abort(id);
}

void HttpClient::Poll() {
    auto self = impl_;  // a callback may destroy this client; its state outlives the call
    self->Deliver();
    self->ExpireLate();
}

std::size_t HttpClient::InFlight() const {
    return impl_->pending.size();
}

const HttpClientOptions& HttpClient::Options() const {
    return impl_->options;
}

void HttpClient::SetClock(std::function<double()> clock) {
    impl_->options.clock = std::move(clock);
}

}  // namespace platform
