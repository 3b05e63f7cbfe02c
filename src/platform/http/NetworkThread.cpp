#include "platform/http/NetworkThread.h"

#include <curl/curl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/http/CurlTransfer.h"

namespace platform {
namespace {

// How long the thread sleeps in curl_multi_poll when nothing happens; a wake-up from the main
// thread or curl's own timers end the sleep sooner.
constexpr int kIdleWaitMs = 100;

struct Command {
    std::uint64_t id = 0;
    std::optional<HttpRequestData> request;  // none means abort
};

}  // namespace

struct NetworkThread::State {
    HttpClientOptions limits;
    std::function<void()> notify;
    CURLM* multi = nullptr;
    std::thread thread;

    // Shared with the main thread, under `mutex`.
    std::mutex mutex;
    std::vector<Command> commands;
    std::vector<Completion> completed;
    bool stopping = false;

    // The network thread's own.
    std::unordered_map<std::uint64_t, std::unique_ptr<CurlTransfer>> transfers;

    void Run();
    void Apply(std::vector<Command>& batch);
    void Begin(std::uint64_t id, HttpRequestData request);
    void Drop(std::uint64_t id);
    void CollectFinished();
    void Publish(std::vector<Completion> done);
    void Join();
};

namespace {

// Live network threads, stopped at process exit: libcurl's TLS library tears its state down in
// an exit handler, which must not happen under a transfer still running on another thread.
struct Registry {
    std::mutex mutex;
    std::set<NetworkThread*> live;
    pid_t owner = getpid();  // a forked child that exits owns none of these threads
};

Registry& Threads() {
    static auto& r = *new Registry;
    return r;
}

void StopAllAtExit() {
    auto& r = Threads();
    std::lock_guard lock(r.mutex);
    if (getpid() != r.owner) return;
    for (auto* t : r.live) t->Stop();
}

void GlobalInitOnce() {
    static std::once_flag once;
    std::call_once(once, [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        // Registered after curl's (and its TLS library's) own exit handlers, so it runs first.
        std::atexit(&StopAllAtExit);
    });
}

}  // namespace

void NetworkThread::State::Run() {
    for (;;) {
        std::vector<Command> batch;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            batch.swap(commands);
        }
        Apply(batch);
        int running = 0;
        curl_multi_perform(multi, &running);
        CollectFinished();
        // Fails only on a broken handle or no memory; a pause then keeps the loop from spinning.
        if (curl_multi_poll(multi, nullptr, 0, kIdleWaitMs, nullptr) != CURLM_OK)
            std::this_thread::sleep_for(std::chrono::milliseconds(kIdleWaitMs));
    }
    // Abort whatever is still running, on this thread, before the multi handle goes.
    while (!transfers.empty()) Drop(transfers.begin()->first);
}

void NetworkThread::State::Apply(std::vector<Command>& batch) {
    for (auto& c : batch) {
        if (c.request)
            Begin(c.id, std::move(*c.request));
        else
            Drop(c.id);
    }
}

void NetworkThread::State::Begin(std::uint64_t id, HttpRequestData request) {
    auto t = std::make_unique<CurlTransfer>(id, std::move(request), limits);
    if (!t->Easy() || curl_multi_add_handle(multi, t->Easy()) != CURLM_OK) {
        Completion c{id, {}};
        c.result.failure = HttpFailure::Network;
        c.result.error = "could not start the transfer";
        std::vector<Completion> one;
        one.push_back(std::move(c));
        Publish(std::move(one));
        return;
    }
    transfers.emplace(id, std::move(t));
}

void NetworkThread::State::Drop(std::uint64_t id) {
    auto it = transfers.find(id);
    if (it == transfers.end()) return;
    curl_multi_remove_handle(multi, it->second->Easy());
    transfers.erase(it);
}

void NetworkThread::State::CollectFinished() {
    std::vector<Completion> done;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CurlTransfer* raw = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
        CURLcode code = msg->data.result;
        done.push_back({raw->Id(), raw->Finish(code)});
        Drop(raw->Id());  // msg belongs to the handle; not read after this
    }
    if (!done.empty()) Publish(std::move(done));
}

void NetworkThread::State::Publish(std::vector<Completion> done) {
    {
        std::lock_guard lock(mutex);
        for (auto& c : done) completed.push_back(std::move(c));
    }
    if (notify) notify();
}

void NetworkThread::State::Join() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
}

NetworkThread::NetworkThread(HttpClientOptions limits, std::function<void()> notify)
    : state_(std::make_unique<State>()) {
    GlobalInitOnce();
    limits.clock = nullptr;  // the clock belongs to the main thread
    state_->limits = std::move(limits);
    state_->notify = std::move(notify);
    state_->multi = curl_multi_init();
    // Like a browser, at most six connections to one host: a burst of requests then shares a
    // few kept-alive connections instead of opening dozens at once.
    curl_multi_setopt(state_->multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
    state_->thread = std::thread([s = state_.get()] { s->Run(); });
    auto& r = Threads();
    std::lock_guard lock(r.mutex);
    r.live.insert(this);
}

NetworkThread::~NetworkThread() {
    {
        auto& r = Threads();
        std::lock_guard lock(r.mutex);  // also waits out an exit-time stop of this thread
        r.live.erase(this);
    }
    Stop();
    curl_multi_cleanup(state_->multi);
}

void NetworkThread::Start(std::uint64_t id, HttpRequestData request) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;
        state_->commands.push_back({id, std::move(request)});
    }
    curl_multi_wakeup(state_->multi);
}

void NetworkThread::Abort(std::uint64_t id) {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stopping) return;
        state_->commands.push_back({id, std::nullopt});
    }
    curl_multi_wakeup(state_->multi);
}

std::vector<NetworkThread::Completion> NetworkThread::TakeCompleted() {
    std::vector<Completion> out;
    std::lock_guard lock(state_->mutex);
    out.swap(state_->completed);
    return out;
}

void NetworkThread::Stop() {
    state_->Join();
}

}  // namespace platform
