/*
 * Serves house ads through two collaborators: SelfAdManager fetches the interstitial's data, and
 * the SelfAdsController found by Init displays it and the banner. LoadInterstitial fills
 * InterstitialAd, and ShowInterstitial goes through that load, hands the ad to the controller and
 * empties the member for the next fetch. Rewarded-video calls end in an error.
 */
#include "game/ads/providers/SelfAdsProvider.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/ads/AdConfig.h"
#include "game/ads/AdManager.h"
#include "game/ads/house/SelfAdManager.h"
#include "game/ads/house/SelfAdsController.h"

namespace {
// The error travels inside the task, so it reaches the caller when the task is awaited rather than
// at the call itself.
engine::Task<RewardResult> NotImplemented() {
    return engine::Task<RewardResult>::FromException(
        std::make_exception_ptr(std::logic_error("house ads have no rewarded videos")));
}
}  // namespace

const AdProviderClass& SelfAdsProvider::Class() {
    return ProviderClassOf<SelfAdsProvider>("SelfAdsProvider");
}

// Held weakly because the scene object owns the controller; users must go through Controller() and
// handle null.
void SelfAdsProvider::Init(std::shared_ptr<const AdConfig>) {
    _selfAdsController = engine::WeakRef<SelfAdsController>(
        AdManager::Instance().Owner().GetComponent<SelfAdsController>());
}

SelfAdsController* SelfAdsProvider::Controller() const {
    return _selfAdsController.Get();
}

// The flag is set before the controller is looked up, so IsBannerShowing reports the last request
// even when there is no controller to carry it out.
void SelfAdsProvider::ShowBanner(bool show, std::function<void()>) {
    bannerShowing_ = show;
    SelfAdsController* controller = Controller();
    if (!controller) return;
    if (show)
        controller->Show();
    else
        controller->Hide();
}

engine::Task<RewardResult> SelfAdsProvider::ShowRewardVideo() {
    return NotImplemented();
}
engine::Task<RewardResult> SelfAdsProvider::LoadRewardVideo() {
    return NotImplemented();
}

engine::Task<RewardResult> SelfAdsProvider::LoadInterstitial() {
    if (InterstitialAd) co_return RewardResult(AdsStatus::SUCCESS);
    const auto& config = AdManager::Instance().AdConfig();
    std::shared_ptr<SelfAd> ad;
    std::exception_ptr error;
    try {
        auto loading = SelfAdManager::Instance().LoadAdData(
            config ? config->AppId().value_or("") : "", config ? config->Lang() : "",
            SelfAdsController::INTERSTITIAL_SIZE);
        ad = co_await loading;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) co_return RewardResult(AdsStatus::INTERNAL_ERROR, AdCause(error));
    // Stored first, then cleared again if the ad is null or has no data. The early return at the
    // top depends on this: a non-null member counts as ready to show.
    InterstitialAd = ad;
    if (ad && !ad->data.empty()) co_return RewardResult(AdsStatus::SUCCESS);
    InterstitialAd = nullptr;
    co_return RewardResult(AdsStatus::UNKNOWN_ERROR, AdCause("Load Error"));
}

engine::Task<RewardResult> SelfAdsProvider::ShowInterstitial() {
    auto loading = LoadInterstitial();
    RewardResult loaded = co_await loading;
    if (loaded.Status() != AdsStatus::SUCCESS) {
        engine::Log::Write("error:" + loaded.ToString());
        co_return loaded;
    }
    SelfAdsController* controller = Controller();
    // Looked up only after the load, since the overlay may have gone in the meantime. The loaded
    // ad stays in the member when this throws.
    if (!controller) throw std::runtime_error("the ad overlay has no house-ad controller");
    auto showing = controller->ShowInterstitial(InterstitialAd);
    co_await showing;
    // Cleared once the showing has finished, so the next call fetches another ad.
    InterstitialAd = nullptr;
    co_return RewardResult(AdsStatus::SUCCESS);
}
