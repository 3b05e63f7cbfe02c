#pragma once
// A scripted Unity Ads SDK for tests: readiness per placement is set by the test, shows are
// recorded and end when the test calls Finish (with any result value). Main thread only.
#include <map>
#include <string>
#include <vector>

#include "platform/ads/UnityAdsSdk.h"

namespace platform::ads {

class ScriptedUnityAdsSdk : public UnityAdsSdk {
public:
    void Initialize(const std::string& gameId, bool testMode) override;
    void AddListener(UnityAdsListener* listener) override { listeners.push_back(listener); }
    void RemoveListener(UnityAdsListener* listener) override { std::erase(listeners, listener); }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override { shows.push_back(placementId); }

    // Ends a show as the SDK would: every listener's finish call, with `result` as given.
    void Finish(const std::string& placementId, UnityShowResult result);

    std::map<std::string, bool> ready;  // placements not listed are not ready
    bool failToStart = false;           // Initialize raises
    struct InitCall {
        std::string gameId;
        bool testMode = false;
    };
    std::vector<InitCall> initializeCalls;
    std::vector<UnityAdsListener*> listeners;
    std::vector<std::string> shows;
};

}  // namespace platform::ads
