#pragma once
// What the game tells the log about the ad server. Playing without a server is normal, so a
// server that cannot be reached gives one calm line per run and the detail of each failed
// request goes to the debug level; a server that answered with something unusable is named
// with the reason. Main thread only.
#include <exception>
#include <string>
#include <string_view>

#include "engine/task/Task.h"

namespace Nembra {

class AdServerLog {
public:
    // A request for `what` ("ad ratios", "app record") to `url` failed with `error`: logs
    // "WHAT from URL: reason", at debug level when the server could not be reached at all.
    static void Failed(std::string_view what, std::string_view url,
                       const std::exception_ptr& error);
    // Forgets that the unreachable line was written (tests).
    static void Reset();

    // Lets a task whose failures it logs itself run with nobody awaiting it: its error is not
    // logged a second time.
    static void ForgetLogged(engine::Task<void> task);
};

}  // namespace Nembra
