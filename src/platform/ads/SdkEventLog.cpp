/*
 * Passes each SDK event as one line to a single process-wide listener.
 */
#include "platform/ads/SdkEventLog.h"

namespace platform::ads {
namespace {
SdkEventLog::Listener& TheListener() {
    static SdkEventLog::Listener listener;
    return listener;
}
}  // namespace

void SdkEventLog::SetListener(Listener listener) {
    TheListener() = std::move(listener);
}

void SdkEventLog::Write(const std::string& network, const std::string& what,
                        const std::string& event) {
    // Calls a copy, so a listener that calls SetListener is not destroyed while it runs.
    if (auto listener = TheListener()) listener(network + " " + what + ": " + event);
}

}  // namespace platform::ads
