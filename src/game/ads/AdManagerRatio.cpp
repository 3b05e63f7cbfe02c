// AdManager: the ratio update from the ad server.
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/task/BackgroundTask.h"
#include "game/ads/AdManager.h"
#include "game/ads/AdRatio.h"
#include "game/ads/EmptyPickerError.h"
#include "game/net/AdServerLog.h"
#include "game/net/HttpRequest.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"

engine::Task<void> AdManager::UpdateRatio() {
    if (!adConfig_) throw std::logic_error("UpdateRatio before Init");
    engine::WeakRef<AdManager> self(this);
    std::string url = Nembra::AdsServer::HOST + "/ads/" + adConfig_->AppId().value_or("") + "/" +
                      "Android" + "/ratio";
    std::exception_ptr failure;
    try {
        // Named locals, not temporaries, around co_await: g++ 12 mishandles temporaries there.
        auto sending = Nembra::HttpRequest::Get(url)
                           .SetMaxResponseBytes(AdRatio::Kind().maxBytes)
                           .SendRequest();
        Nembra::HttpResponse response = co_await sending;
        if (!response.IsDone()) co_return;
        // However large or odd the answer, the frame loop never waits for its parse, and the
        // text is copied once, not per step.
        auto text = std::make_shared<const std::string>(response.Text().value_or(""));
        std::function<AdRatio()> parse = [text] { return AdRatio::fromJson(*text); };
        auto reading = engine::RunInBackground<AdRatio>(std::move(parse));
        AdRatio ratio = co_await reading;
        auto caching = Nembra::NFileCache::PutString("adRatio_cache", *text);
        co_await caching;
        if (AdManager* manager = self.Get()) {
            manager->ReplaceRatio(ratio);
            engine::Log::Write("ads: ratios from " + url +
                               " applied: " + manager->DescribePickers());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Nembra::AdServerLog::Failed("ad ratios", url, failure);
        std::rethrow_exception(failure);
    }
}

void AdManager::ReplaceRatio(const AdRatio& ratio) {
    ProviderPtr before;
    bool wasShowing = false;
    try {
        before = bannerPicker_->Current();
        wasShowing = before->IsBannerShowing();
    } catch (const EmptyPickerError&) {
        // No banner provider could be in front, so none is showing.
    }

    ApplyRatio(ratio);

    if (!wasShowing) return;
    ProviderPtr now;
    try {
        now = bannerPicker_->Current();
    } catch (const EmptyPickerError&) {
        engine::Log::Write("banner: the new ratios name no banner provider; hiding the banner");
        before->ShowBanner(false);
        return;
    }
    if (now == before) return;
    before->ShowBanner(false);
    ShowBanner();
}
