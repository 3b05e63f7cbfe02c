#include "game/ads/PlaceholderSelfAdsController.h"

#include "engine/core/Log.h"

engine::Task<void> PlaceholderSelfAdsController::ShowInterstitial(std::shared_ptr<SelfAd> ad) {
    engine::Log::Write(ad ? "house interstitial (placeholder)"
                          : "built-in house interstitial (placeholder)");
    return engine::CompletedTask();
}
