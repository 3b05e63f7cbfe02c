// AdManager: the banner and its fallback from provider to provider.
#include "engine/core/Log.h"
#include "engine/task/Scheduler.h"
#include "engine/task/TaskState.h"
#include "game/ads/AdManager.h"
#include "game/ads/EmptyPickerError.h"

namespace {
// The banner picker's current provider, or null when the picker names no provider at all (ratios
// whose banner weights are all 0): then no banner can be showing either.
AdManager::ProviderPtr CurrentBanner(AdPicker& picker) {
    try {
        return picker.Current();
    } catch (const EmptyPickerError&) {
        return nullptr;
    }
}
}  // namespace

void AdManager::ShowBanner() {
    if (disableAd_) return;
    ProviderPtr provider = CurrentBanner(*bannerPicker_);
    if (!provider) {
        engine::Log::Write("banner: no banner provider to show");
        return;
    }
    ShowBannerOf(provider);
}

void AdManager::HideBanner() {
    if (ProviderPtr provider = CurrentBanner(*bannerPicker_)) provider->ShowBanner(false);
}

void AdManager::ShowBannerOf(const ProviderPtr& provider) {
    engine::WeakRef<AdManager> self(this);
    std::weak_ptr<AdProvider> weakProvider = provider;
    auto onLoadError = [self, weakProvider] {
        AdManager* manager = self.Get();
        ProviderPtr failed = weakProvider.lock();
        if (manager && failed) manager->MoveBannerFrom(failed);
    };
    struct DepthGuard {
        int& depth;
        explicit DepthGuard(int& d) : depth(d) { ++depth; }
        ~DepthGuard() { --depth; }
    } guard(bannerCallDepth_);
    provider->ShowBanner(true, onLoadError);
}

void AdManager::MoveBannerFrom(const ProviderPtr& failed) {
    if (bannerCallDepth_ > 0) {
        // The provider failed inside its own ShowBanner call: finish that call first, so two
        // providers that fail at once cannot recurse without end.
        engine::WeakRef<AdManager> self(this);
        engine::Scheduler::NextFrame([self, failed] {
            if (AdManager* manager = self.Get()) manager->MoveBannerFrom(failed);
        });
        return;
    }
    failed->ShowBanner(false);
    ProviderPtr next;
    try {
        for (auto& candidate : bannerPicker_->GetShuffleList())
            if (candidate != failed) {
                next = candidate;
                break;
            }
    } catch (...) {
        engine::Log::Write("error: banner fallback: " +
                           engine::DescribeError(std::current_exception()));
        return;
    }
    if (!next) {
        // Nobody else can show a banner; it stays hidden.
        engine::Log::Write("banner: no other provider after " + failed->Id() + " failed");
        return;
    }
    bannerPicker_->SetCurrent(next);
    ShowBanner();
}
