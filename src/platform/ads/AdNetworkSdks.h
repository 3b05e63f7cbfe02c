#pragma once
// Where the ad providers find the two network SDKs. By default the simulated networks, set up by
// ConfigureSimulation at start-up; tests put their scripted doubles in with Use. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/ads/AdMobSdk.h"
#include "platform/ads/UnityAdsSdk.h"
#include "platform/http/HttpClient.h"

namespace engine {
class SceneObject;
}

namespace platform::ads {

struct SimulationSettings {
    // The stand-in server whose simulation settings decide every load; empty: no server.
    std::string serverUrl;
    // Sends a request off the main thread and calls back on the main loop (the game's client).
    std::function<void(HttpRequestData, HttpClient::Callback)> send;
    // The object the placeholder ads are drawn under (the ad overlay); none: a canvas of their own.
    std::function<engine::SceneObject*()> overlay;
    // Without an answer from the server a load fails once this much frame time has passed.
    double connectTimeoutSeconds = 5;
    // A rewarded video's countdown before its reward.
    double rewardSeconds = 5;
};

class AdNetworkSdks {
public:
    static std::shared_ptr<AdMobSdk> AdMob();
    static std::shared_ptr<UnityAdsSdk> Unity();
    // Builds fresh simulated SDKs from `settings` (the next AdMob() and Unity() give them).
    static void ConfigureSimulation(SimulationSettings settings);
    // Puts other SDKs in (a test's doubles); a null one keeps the current one.
    static void Use(std::shared_ptr<AdMobSdk> adMob, std::shared_ptr<UnityAdsSdk> unity);
    // Back to simulated SDKs without a server.
    static void Reset();
    // Uses the close control of the simulated full-screen ad shown last; false when none is up.
    static bool CloseShownAd();
};

}  // namespace platform::ads
