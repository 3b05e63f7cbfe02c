// AdManager: the network check that guards a rewarded video.
#include "engine/task/CancellationToken.h"
#include "engine/task/Waits.h"
#include "game/ads/AdManager.h"
#include "game/net/HttpRequest.h"
#include "game/net/NembraConst.h"

namespace {
struct CheckState {
    bool success = false;
    int answers = 0;
};
}  // namespace

engine::Task<bool> AdManager::CheckNetworkStable() {
    auto state = std::make_shared<CheckState>();
    auto onComplete = [state](bool answer) {
        state->answers += 1;
        if (answer) state->success = true;
    };
    CheckResponseHeader(Nembra::AdsServer::HOST, onComplete, "Server").Forget();
    CheckResponseHeader(Nembra::NembraConst::CheckFileUrl(), onComplete, "Server").Forget();

    // The poll is cancelled after a time-out so it does not stay registered for ever.
    // The condition and the tasks are named locals: g++ 12 destroys a lambda temporary inside a
    // co_await expression twice.
    engine::CancellationTokenSource stop;
    std::function<bool()> answered = [state] { return state->success || state->answers >= 2; };
    engine::Task<void> waiting = engine::WaitUntil(answered, stop.Token());
    engine::Task<void> limited = engine::Timeout(waiting, 1.5);
    try {
        co_await limited;
    } catch (...) {
        // A time-out or any other error while waiting only means "not stable".
    }
    stop.Cancel();
    co_return state->success;
}

engine::Task<void> AdManager::CheckResponseHeader(std::string url,
                                                  std::function<void(bool)> onComplete,
                                                  std::string existsHeader) {
    HeaderCheck check = headerCheck_;
    bool answer = false;
    try {
        if (check) {
            answer = co_await check(url, existsHeader);
        } else {
            Nembra::HttpResponse response = co_await Nembra::HttpRequest::Head(url);
            platform::HeaderMap headers = response.Headers();
            answer = headers.find(existsHeader) != headers.end();
        }
    } catch (...) {
        answer = false;  // no network, an error status, anything: not there
    }
    if (onComplete) onComplete(answer);
}
