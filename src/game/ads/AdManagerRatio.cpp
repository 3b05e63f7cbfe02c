// AdManager: the ratio update from the ad server.
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdRatio.h"
#include "game/ads/EmptyPickerError.h"
#include "game/net/HttpRequest.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"

engine::Task<void> AdManager::UpdateRatio() {
    if (!adConfig_) throw std::logic_error("UpdateRatio before Init");
    engine::WeakRef<AdManager> self(this);
    std::string url = Nembra::AdsServer::HOST + "/ads/" + adConfig_->AppId().value_or("") + "/" +
                      "Android" + "/ratio";

    Nembra::HttpResponse response = co_await Nembra::HttpRequest::Get(url);
    if (!response.IsDone()) co_return;
    std::string text = response.Text().value_or("");
    AdRatio ratio = AdRatio::fromJson(text);
    co_await Nembra::NFileCache::PutString("adRatio_cache", text);

    AdManager* manager = self.Get();
    if (!manager) co_return;
    ProviderPtr before;
    bool wasShowing = false;
    try {
        before = manager->bannerPicker_->Current();
        wasShowing = before->IsBannerShowing();
    } catch (const EmptyPickerError&) {
        // No banner provider could be in front, so none is showing.
    }

    manager->ApplyRatio(ratio);

    if (!wasShowing) co_return;
    ProviderPtr now;
    try {
        now = manager->bannerPicker_->Current();
    } catch (const EmptyPickerError&) {
        engine::Log::Write("banner: the new ratios name no banner provider; hiding the banner");
        before->ShowBanner(false);
        co_return;
    }
    if (now == before) co_return;
    before->ShowBanner(false);
    manager->ShowBanner();
}
