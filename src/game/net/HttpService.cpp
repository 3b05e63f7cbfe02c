#include "game/net/HttpService.h"

#include <memory>

#include "engine/core/FrameLoop.h"

namespace Nembra {
namespace {

struct State {
    std::unique_ptr<platform::HttpClient> client;
    int hookId = 0;
};

State& S() {
    static auto& s = *new State;
    return s;
}

}  // namespace

platform::HttpClient& HttpService::Client() {
    auto& s = S();
    if (!s.client) s.client = std::make_unique<platform::HttpClient>();
    return *s.client;
}

void HttpService::Configure(platform::HttpClientOptions options) {
    auto old = std::move(S().client);
    S().client = std::make_unique<platform::HttpClient>(std::move(options));
    old.reset();
}

platform::HttpClient::TransferId HttpService::Send(platform::HttpRequestData request,
                                                   platform::HttpClient::Callback done) {
    EnsurePumped();
    return Client().Send(std::move(request), std::move(done));
}

void HttpService::EnsurePumped() {
    // The frame loop forgets its hooks when a host resets the engine and cannot be asked
    // whether ours survived; removing and adding it again is cheap and always right.
    auto& s = S();
    if (s.hookId) engine::FrameLoop::RemoveHook(s.hookId);
    s.hookId = engine::FrameLoop::AddHook(engine::FramePhase::EarlyUpdate, [] { Client().Poll(); });
}

}  // namespace Nembra
