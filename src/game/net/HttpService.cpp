#include "game/net/HttpService.h"

#include <map>
#include <memory>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

namespace Nembra {
namespace {

// The transfers the service started on one client and not yet seen end, with what they asked.
struct Ledger {
    std::map<platform::HttpClient::TransferId, std::string> live;  // id -> "GET url"
};

struct State {
    std::unique_ptr<platform::HttpClient> client;
    std::shared_ptr<Ledger> ledger = std::make_shared<Ledger>();
    bool pumped = false;  // our poll hook is in the frame loop
};

State& S() {
    static auto& s = *new State;
    return s;
}

// Travels inside the poll hook. The frame loop destroys its hooks only when it is reset (a new
// host, a test's end), so this dying means the frame loop, and every task and sequence that
// waited on a transfer, has been torn down: the transfers are aborted and their callbacks
// dropped, since nothing is left to receive them.
struct ResetWatch {
    ~ResetWatch() {
        auto& s = S();
        s.pumped = false;
        auto live = std::move(s.ledger->live);
        s.ledger->live.clear();
        if (live.empty()) return;
        std::string names;
        for (const auto& [id, what] : live) {
            if (s.client) s.client->Cancel(id);
            names += (names.empty() ? "" : ", ") + what;
        }
        engine::Log::Write("http: cancelled at exit, still open: " + names);
    }
};

}  // namespace

platform::HttpClient& HttpService::Client() {
    auto& s = S();
    if (!s.client) s.client = std::make_unique<platform::HttpClient>();
    return *s.client;
}

void HttpService::Configure(platform::HttpClientOptions options) {
    auto& s = S();
    auto old = std::move(s.client);
    s.client = std::make_unique<platform::HttpClient>(std::move(options));
    s.ledger = std::make_shared<Ledger>();
    old.reset();
}

platform::HttpClient::TransferId HttpService::Send(platform::HttpRequestData request,
                                                   platform::HttpClient::Callback done) {
    EnsurePumped();
    auto& s = S();
    auto ledger = s.ledger;
    // The id is known only once Send returns, which is always before the callback runs.
    auto id = std::make_shared<platform::HttpClient::TransferId>(0);
    std::string what = request.method + " " + request.url;
    *id = Client().Send(std::move(request),
                        [ledger, id, done = std::move(done)](platform::HttpResult&& r) {
                            ledger->live.erase(*id);
                            if (done) done(std::move(r));
                        });
    ledger->live.emplace(*id, std::move(what));
    return *id;
}

void HttpService::EnsurePumped() {
    auto& s = S();
    if (s.pumped) return;
    // Results reach the main thread by themselves; the poll each frame adds the client's
    // whole-request time-out and reports what finished during the frame before.
    auto watch = std::make_shared<ResetWatch>();
    engine::FrameLoop::AddHook(engine::FramePhase::EarlyUpdate, [watch] { Client().Poll(); });
    s.pumped = true;
}

}  // namespace Nembra
