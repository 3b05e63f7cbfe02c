#pragma once
// The network side of the simulated SDKs: asks the stand-in server how one load ends (fill or a
// failure message, after what latency, or never) and calls back at that moment of frame time.
// Without a server, or when it cannot be reached, the load fails once the connect time-out has
// passed. The request goes through the settings' sender, off the main thread; the answer is
// always delivered on the main loop, in a frame after the call. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdNetworkSdks.h"

namespace platform::ads {

struct SimulatedOutcome {
    bool fill = false;
    std::string message;  // why it did not fill
};

class SimulatedNetwork {
public:
    using Answer = std::function<void(const SimulatedOutcome&)>;

    explicit SimulatedNetwork(std::shared_ptr<const SimulationSettings> settings);

    // One load of `kind` ("banner", "interstitial", "rewardVideo") on `network` ("adMob",
    // "unity"); `answer` is called once, or never when the server says the network never answers.
    void Load(const std::string& network, const std::string& kind, Answer answer) const;

    const SimulationSettings& Settings() const { return *settings_; }

private:
    std::shared_ptr<const SimulationSettings> settings_;
};

}  // namespace platform::ads
