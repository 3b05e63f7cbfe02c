#pragma once
// One line per SDK event, for testers ("adMob interstitial: loaded"). The SDKs report here; the
// ads-test scene shows the lines. Main thread only.
#include <functional>
#include <string>

namespace platform::ads {

class SdkEventLog {
public:
    using Listener = std::function<void(const std::string& line)>;
    // Replaces the listener (empty: nobody listens).
    static void SetListener(Listener listener);
    // Hands "network what: event" to the listener.
    static void Write(const std::string& network, const std::string& what,
                      const std::string& event);
};

}  // namespace platform::ads
