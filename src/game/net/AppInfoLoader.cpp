#include "game/net/AppInfoLoader.h"

#include "engine/core/Log.h"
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
            if (auto text = NFileCache::GetStringNow(CACHE_KEY)) cacheInfo = AppInfo::FromJsonString(*text);
        } catch (const std::exception& e) {
            // An unreadable or broken cache entry counts as none.
            engine::Log::Write(std::string("AppInfoLoader: cached record ignored: ") + e.what());
        }
    }
    return cacheInfo ? cacheInfo : defaultInfo;
}

engine::Task<void> AppInfoLoader::Load(AppInfo info, std::function<void(const AppInfo&)> onLatestLoaded) {
    defaultInfo = info;
    // Named locals, not temporaries, around co_await: g++ 12 mishandles temporaries there.
    std::string url = NembraConst::ADS_SERVER + "/app/" + info.id.value_or("");
    HttpRequest request = HttpRequest::Get(url);
    auto sending = request.SendRequest();
    HttpResponse response = co_await sending;
    if (serverInfo) co_return;  // another Load was answered first
    std::string text = response.Text().value_or("");
    // Parsed before it is cached: a broken answer must not overwrite a good record an
    // earlier run cached.
    AppInfo parsed = AppInfo::FromJsonString(text);
    auto caching = NFileCache::PutString(CACHE_KEY, text);
    co_await caching;
    serverInfo = std::move(parsed);
    if (onLatestLoaded) onLatestLoaded(*serverInfo);
}

void AppInfoLoader::Reset() {
    defaultInfo.reset();
    serverInfo.reset();
    cacheInfo.reset();
}

}  // namespace Nembra
