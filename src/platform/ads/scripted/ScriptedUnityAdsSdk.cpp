/*
 * Stands in for Unity Ads in tests: calls are recorded, readiness is read from a map the test
 * fills, and Finish reports the end of a show to the listeners.
 */
#include "platform/ads/scripted/ScriptedUnityAdsSdk.h"

#include <stdexcept>

namespace platform::ads {

void ScriptedUnityAdsSdk::Initialize(const std::string& gameId, bool testMode) {
    initializeCalls.push_back({gameId, testMode});
    if (failToStart) throw std::runtime_error("the Unity Ads SDK cannot start");
}

bool ScriptedUnityAdsSdk::IsReady(const std::string& placementId) const {
    auto it = ready.find(placementId);
    return it != ready.end() && it->second;
}

void ScriptedUnityAdsSdk::Finish(const std::string& placementId, UnityShowResult result) {
    ready[placementId] = false;
    // Loops over a copy, because a listener may remove itself during its finish call.
    auto all = listeners;
    for (auto* listener : all) listener->OnUnityAdsDidFinish(placementId, result);
}

}  // namespace platform::ads
