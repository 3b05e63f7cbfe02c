/*
 * Plays an AdMob SDK from a test's script. Each LoadAd goes through Answer, which takes the front
 * entry of the queue for that ad kind and schedules the loaded or failed callback in frame time.
 * The callbacks hold plain pointers to the ad objects, which the SDK's own members keep alive, so
 * the SDK must outlive its pending answers.
 */
#include "platform/ads/scripted/ScriptedAdMobSdk.h"

#include <stdexcept>

#include "engine/core/Time.h"
#include "engine/task/Scheduler.h"

namespace platform::ads {

// Entries are used front to back, one per load: with Fail("x") and Fill(2) queued, the first load
// fails, the second fills two seconds after its call, and a third finds the queue empty and fills
// without delay.
void ScriptedAdMobSdk::Answer(std::deque<ScriptedLoad>& script, std::function<void()> loaded,
                              std::function<void(const std::string&)> failed) {
    ScriptedLoad load = ScriptedLoad::Fill();
    if (!script.empty()) {
        load = script.front();
        script.pop_front();
    }
    // The entry is already popped, so a load that gets no answer still uses up its turn.
    if (load.never) return;
    engine::Scheduler::At(engine::Time::Seconds() + load.after, engine::TimeKind::Scaled,
                          [load, loaded, failed] {
                              if (load.failure)
                                  failed(*load.failure);
                              else
                                  loaded();
                          });
}

void ScriptedAdMobSdk::Banner::LoadAd(const AdMobRequest&) {
    loads++;
    sdk_.Answer(
        sdk_.bannerLoads, [this] { OnAdLoaded.Invoke(); },
        [this](const std::string& m) { OnAdFailedToLoad.Invoke(m); });
}

void ScriptedAdMobSdk::Interstitial::LoadAd(const AdMobRequest&) {
    loads++;
    sdk_.Answer(
        sdk_.interstitialLoads,
        [this] {
            // Set before the event, so a handler that asks IsLoaded gets true.
            loaded = true;
            OnAdLoaded.Invoke();
        },
        [this](const std::string& m) { OnAdFailedToLoad.Invoke(m); });
}

void ScriptedAdMobSdk::Interstitial::Close() {
    loaded = false;
    OnAdClosed.Invoke();
}

void ScriptedAdMobSdk::Rewarded::LoadAd(const AdMobRequest&, const std::string& unitId) {
    unitIds.push_back(unitId);
    sdk_.Answer(
        sdk_.rewardLoads,
        [this] {
            loaded = true;
            OnAdLoaded.Invoke();
        },
        [this](const std::string& m) { OnAdFailedToLoad.Invoke(m); });
}

void ScriptedAdMobSdk::Rewarded::Close() {
    loaded = false;
    OnAdClosed.Invoke();
}

void ScriptedAdMobSdk::Initialize(const std::string& appId) {
    // Recorded before the throw, so a failed start shows up in the list too.
    initializeCalls.push_back(appId);
    if (failToStart) throw std::runtime_error("the AdMob SDK cannot start");
}

std::shared_ptr<AdMobBannerView> ScriptedAdMobSdk::CreateBannerView(const std::string& unitId,
                                                                    AdMobSize size,
                                                                    AdMobPosition position) {
    banners.push_back(std::make_shared<Banner>(*this, unitId, size, position));
    return banners.back();
}

std::shared_ptr<AdMobInterstitial> ScriptedAdMobSdk::CreateInterstitial(const std::string& unitId) {
    interstitials.push_back(std::make_shared<Interstitial>(*this, unitId));
    return interstitials.back();
}

std::shared_ptr<AdMobRewardedVideo> ScriptedAdMobSdk::RewardedVideo() {
    // One object serves all rewarded units; the unit of each load is kept in its unitIds.
    if (!rewarded) rewarded = std::make_shared<Rewarded>(*this);
    return rewarded;
}

}  // namespace platform::ads
