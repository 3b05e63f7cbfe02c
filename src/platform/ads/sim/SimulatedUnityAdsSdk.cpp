/*
 * Walks each placement through loading, ready, showing and back, with the state kept in one map
 * keyed by placement id. Ready starts every load; its answer marks the placement ready or failed,
 * and a failure timer or the closing of a shown ad leads back to Ready. Tell carries the outcomes
 * to the listeners. Work that runs later captures a weak reference to alive_ and does nothing once
 * this object is gone.
 */
#include "platform/ads/sim/SimulatedUnityAdsSdk.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Time.h"
#include "engine/task/Scheduler.h"
#include "platform/ads/SdkEventLog.h"
#include "platform/ads/sim/SimulatedAdScreen.h"

namespace platform::ads {
namespace {
const char* const kNetwork = "unity";

void Note(const std::string& what, const std::string& event) {
    SdkEventLog::Write(kNetwork, what, event);
}
}  // namespace

const std::vector<std::string>& SimulatedUnityAdsSdk::KnownPlacements() {
    static const std::vector<std::string> placements = {"video", "rewardedVideo"};
    return placements;
}

SimulatedUnityAdsSdk::SimulatedUnityAdsSdk(std::shared_ptr<const SimulationSettings> settings)
    : network_(std::make_shared<SimulatedNetwork>(std::move(settings))) {}

// Matches in any letter case: "MyRewardClip" becomes "myrewardclip", contains "reward" and gives
// "rewardVideo", while "video" gives "interstitial".
std::string SimulatedUnityAdsSdk::KindOf(const std::string& placementId) {
    std::string lower = placementId;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("reward") != std::string::npos ? "rewardVideo" : "interstitial";
}

void SimulatedUnityAdsSdk::Initialize(const std::string& gameId, bool testMode) {
    // Started once per process; a second call changes nothing, as with the real one.
    if (initialized_) return Note("sdk", "already initialised");
    // From here on IsReady may also start loads for placements it has not seen; before this it
    // just answers false for them.
    initialized_ = true;
    Note("sdk", "initialised with game " + gameId + (testMode ? " in test mode" : ""));
    for (const auto& placement : KnownPlacements()) Ready(placement);
}

void SimulatedUnityAdsSdk::AddListener(UnityAdsListener* listener) {
    // Null is ignored, and a listener added twice is kept once, so it hears each event once.
    if (listener && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
        listeners_.push_back(listener);
}

void SimulatedUnityAdsSdk::RemoveListener(UnityAdsListener* listener) {
    std::erase(listeners_, listener);
}

template <class Call>
void SimulatedUnityAdsSdk::Tell(Call call) {
    // A listener added during the round is not in this copy and first hears the next event.
    auto listeners = listeners_;  // a listener may remove itself
    for (auto* listener : listeners) call(*listener);
}

void SimulatedUnityAdsSdk::Ready(const std::string& placementId) {
    // The entry makes IsReady answer false until the load ends, and stops repeated queries from
    // starting further loads.
    placements_[placementId] = Placement::Loading;
    Note(placementId, "loading");
    std::weak_ptr<bool> alive = alive_;
    network_->Load(kNetwork, KindOf(placementId),
                   [this, alive, placementId](const SimulatedOutcome& outcome) {
                       if (alive.expired()) return;
                       if (outcome.fill) {
                           // Set before the listeners are told, so one that calls Show from
                           // OnUnityAdsReady passes the IsReady check.
                           placements_[placementId] = Placement::Ready;
                           Note(placementId, "ready");
                           Tell([&](UnityAdsListener& l) { l.OnUnityAdsReady(placementId); });
                           return;
                       }
                       placements_[placementId] = Placement::Failed;
                       Note(placementId, "error: " + outcome.message);
                       Tell([&](UnityAdsListener& l) { l.OnUnityAdsDidError(outcome.message); });
                       // A failure at 42 s of scaled time is retried at 52 s; until then the
                       // placement stays Failed, and asking IsReady does not hasten the retry.
                       engine::Scheduler::At(engine::Time::Seconds() + kRetrySeconds,
                                             engine::TimeKind::Scaled, [this, alive, placementId] {
                                                 if (!alive.expired()) Ready(placementId);
                                             });
                   });
}

bool SimulatedUnityAdsSdk::IsReady(const std::string& placementId) const {
    auto it = placements_.find(placementId);
    if (it == placements_.end()) {
        // A placement nobody asked for yet is readied from now on.
        if (initialized_) const_cast<SimulatedUnityAdsSdk*>(this)->Ready(placementId);
        return false;
    }
    // Loading, Showing and Failed all count as not ready, so a second Show while the ad is open is
    // refused.
    return it->second == Placement::Ready;
}

void SimulatedUnityAdsSdk::Show(const std::string& placementId) {
    std::weak_ptr<bool> alive = alive_;
    if (!IsReady(placementId)) {
        // The finish call still comes, in a later frame, as the real one's would.
        Note(placementId, "show refused: not ready");
        engine::Scheduler::NextFrame([this, alive, placementId] {
            if (alive.expired()) return;
            Tell([&](UnityAdsListener& l) {
                l.OnUnityAdsDidFinish(placementId, UnityShowResult::Failed);
            });
        });
        return;
    }
    placements_[placementId] = Placement::Showing;
    Note(placementId, "shown");
    Tell([&](UnityAdsListener& l) { l.OnUnityAdsDidStart(placementId); });
    bool rewarded = KindOf(placementId) == "rewardVideo";
    // The close callback has to exist before Open returns the screen, so both share this slot,
    // which is filled after Open and read when the ad closes.
    auto screen = std::make_shared<SimulatedAdScreen*>(nullptr);
    auto closed = [this, alive, placementId, rewarded, screen] {
        if (alive.expired()) return;
        // An interstitial always ends as Finished; a rewarded video does so only if its screen
        // reports the reward, and otherwise, or with the slot still null, ends as Skipped.
        bool earned = !rewarded || (*screen && (*screen)->Rewarded());
        UnityShowResult result = earned ? UnityShowResult::Finished : UnityShowResult::Skipped;
        Note(placementId, earned ? "finished" : "skipped");
        Tell([&](UnityAdsListener& l) { l.OnUnityAdsDidFinish(placementId, result); });
        // Runs after the listeners, so during OnUnityAdsDidFinish the placement is still Showing
        // and a Show from there is refused.
        Ready(placementId);  // the next ad for this placement
    };
    // Only writes the log; the result listeners get is decided on closing.
    auto earnedNow = [placementId] { Note(placementId, "reward earned"); };
    TestAdLook look{"Unity Ads", rewarded ? "Rewarded video" : "Video",
                    rewarded ? network_->Settings().rewardSeconds : 0};
    *screen = &SimulatedAdScreen::Open(
        network_->Settings().overlay ? network_->Settings().overlay() : nullptr, look, earnedNow,
        closed);
}

}  // namespace platform::ads
