#include "game/net/AppInfoLoader.h"

#include "engine/core/Log.h"
#include "engine/task/BackgroundTask.h"
#include "game/net/AdServerLog.h"
#include "game/net/HttpRequest.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"

namespace Nembra {

std::optional<AppInfo> AppInfoLoader::defaultInfo;
std::optional<AppInfo> AppInfoLoader::serverInfo;
std::optional<AppInfo> AppInfoLoader::cacheInfo;

std::optional<AppInfo> AppInfoLoader::Get() {
    if (serverInfo) return serverInfo;
    if (!cacheInfo) {
        try {
            // Read in the frame, so held to the record's size limit before it is read.
            if (auto text = NFileCache::GetStringNow(CACHE_KEY, 0, AppInfo::Kind().maxBytes))
                cacheInfo = AppInfo::FromJsonString(*text);
        } catch (const std::exception& e) {
            // An unreadable or broken cache entry counts as none.
            engine::Log::Write(std::string("AppInfoLoader: cached record ignored: ") + e.what());
        }
    }
    return cacheInfo ? cacheInfo : defaultInfo;
}

engine::Task<void> AppInfoLoader::Load(AppInfo info,
                                       std::function<void(const AppInfo&)> onLatestLoaded) {
    defaultInfo = info;
    std::string url = NembraConst::ADS_SERVER + "/app/" + info.id.value_or("");
    std::exception_ptr failure;
    try {
        // Named locals, not temporaries, around co_await: g++ 12 mishandles temporaries there.
        HttpRequest request = HttpRequest::Get(url);
        request.SetMaxResponseBytes(AppInfo::Kind().maxBytes);
        auto sending = request.SendRequest();
        HttpResponse response = co_await sending;
        if (serverInfo) co_return;  // another Load was answered first
        std::string text = response.Text().value_or("");
        // Parsed off the frame, and before it is cached: a broken answer must not overwrite a
        // good record an earlier run cached.
        std::function<AppInfo()> parse = [text] { return AppInfo::FromJsonString(text); };
        auto reading = engine::RunInBackground<AppInfo>(std::move(parse));
        AppInfo parsed = co_await reading;
        auto caching = NFileCache::PutString(CACHE_KEY, text);
        co_await caching;
        serverInfo = std::move(parsed);
        engine::Log::Debug("ads: app record from " + url + " loaded");
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        AdServerLog::Failed("app record", url, failure);
        std::rethrow_exception(failure);
    }
    if (onLatestLoaded) onLatestLoaded(*serverInfo);
}

void AppInfoLoader::Reset() {
    defaultInfo.reset();
    serverInfo.reset();
    cacheInfo.reset();
}

}  // namespace Nembra
