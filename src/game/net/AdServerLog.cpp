#include "game/net/AdServerLog.h"

#include "engine/core/Log.h"
#include "game/net/HttpRequestError.h"
#include "game/net/NembraConst.h"

namespace Nembra {
namespace {

bool& UnreachableWritten() {
    static bool written = false;
    return written;
}

// The reason without the URL a request error repeats at its end.
std::string Reason(const std::exception_ptr& error, bool& unreachable) {
    unreachable = false;
    try {
        std::rethrow_exception(error);
    } catch (const HttpRequestError& e) {
        // An answer refused for its size came from a server that is there.
        unreachable = e.IsNetworkError() && !e.IsTooLarge();
        return e.Error();
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

engine::Task<void> Swallow(engine::Task<void> task) {
    try {
        co_await task;
    } catch (...) {
        // Logged by the task itself.
    }
}

}  // namespace

void AdServerLog::Failed(std::string_view what, std::string_view url,
                         const std::exception_ptr& error) {
    bool unreachable = false;
    std::string line =
        std::string(what) + " from " + std::string(url) + ": " + Reason(error, unreachable);
    if (!unreachable) {
        engine::Log::Write(line);
        return;
    }
    engine::Log::Debug(line);
    if (UnreachableWritten()) return;
    UnreachableWritten() = true;
    engine::Log::Write("ads: server " + NembraConst::ADS_SERVER +
                       " unreachable; using cached or built-in settings");
}

void AdServerLog::Reset() {
    UnreachableWritten() = false;
}

void AdServerLog::ForgetLogged(engine::Task<void> task) {
    Swallow(std::move(task)).Forget();
}

}  // namespace Nembra
