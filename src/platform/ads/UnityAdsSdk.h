#pragma once
// What the game's Unity Ads provider uses of the Unity Ads SDK: initialisation (after which the
// SDK makes its placements ready by itself), a listener, readiness and show. The listener is
// called on the main loop, whatever thread the SDK worked on.
#include <string>

namespace platform::ads {

// How a show ended. Kept as an integer type so a value outside the three can reach a listener.
enum class UnityShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

class UnityAdsListener {
public:
    virtual ~UnityAdsListener() = default;
    virtual void OnUnityAdsReady(const std::string& placementId) = 0;
    virtual void OnUnityAdsDidError(const std::string& message) = 0;
    virtual void OnUnityAdsDidStart(const std::string& placementId) = 0;
    // Once for every show the SDK ends.
    virtual void OnUnityAdsDidFinish(const std::string& placementId, UnityShowResult result) = 0;
};

class UnityAdsSdk {
public:
    virtual ~UnityAdsSdk() = default;
    // Called once. Raises when the SDK cannot start.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // The listener must outlive the SDK's use of it; RemoveListener ends that.
    virtual void AddListener(UnityAdsListener* listener) = 0;
    virtual void RemoveListener(UnityAdsListener* listener) = 0;
    // True when an ad for the placement can be shown now.
    virtual bool IsReady(const std::string& placementId) const = 0;
    // Starts a show; the outcome comes through the listener's finish call.
    virtual void Show(const std::string& placementId) = 0;
};

}  // namespace platform::ads
