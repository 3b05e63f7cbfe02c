#pragma once
// The Unity Ads SDK's stand-in: after initialisation it makes its placements ready by itself,
// each one through the simulated network ("unity"; a placement whose name mentions "reward" is a
// rewarded video, any other an interstitial), asks again after a failure and after every show,
// and shows a labelled placeholder. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/UnityAdsSdk.h"
#include "platform/ads/sim/SimulatedNetwork.h"

namespace platform::ads {

class SimulatedUnityAdsSdk : public UnityAdsSdk {
public:
    // The game's placements, readied at initialisation; others are readied when first asked.
    static const std::vector<std::string>& KnownPlacements();
    // A failed placement is asked for again after this much frame time.
    static constexpr double kRetrySeconds = 10;

    explicit SimulatedUnityAdsSdk(std::shared_ptr<const SimulationSettings> settings);

    void Initialize(const std::string& gameId, bool testMode) override;
    void AddListener(UnityAdsListener* listener) override;
    void RemoveListener(UnityAdsListener* listener) override;
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

    // "rewardVideo" or "interstitial".
    static std::string KindOf(const std::string& placementId);

private:
    enum class Placement { Loading, Ready, Showing, Failed };
    void Ready(const std::string& placementId);
    template <class Call>
    void Tell(Call call);

    std::shared_ptr<SimulatedNetwork> network_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::vector<UnityAdsListener*> listeners_;
    mutable std::map<std::string, Placement> placements_;
    bool initialized_ = false;
};

}  // namespace platform::ads
