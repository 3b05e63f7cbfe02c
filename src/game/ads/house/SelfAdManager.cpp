#include "game/ads/house/SelfAdManager.h"

#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/core/Log.h"
#include "game/net/HttpRequest.h"
#include "game/net/HttpService.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"
#include "game/startup/LangManager.h"

namespace {

engine::Task<platform::HttpResult> SendPlain(std::string url) {
    engine::TaskCompletionSource<platform::HttpResult> done;
    platform::HttpRequestData request;
    request.method = "GET";
    request.url = std::move(url);
    Nembra::HttpService::Send(std::move(request), [done](platform::HttpResult&& result) mutable {
        done.TrySetResult(std::move(result));
    });
    return done.GetTask();
}

// The file cache's producer: the download's bytes (its errors end the cache's task too).
engine::Task<std::optional<Nembra::Bytes>> Download(std::string url) {
    auto fetching = SelfAdManager::GetBytesFromUrl(std::move(url));
    Nembra::Bytes bytes = co_await fetching;
    co_return std::optional<Nembra::Bytes>(std::move(bytes));
}

// The file cache's own entries. A picture path comes from the server and doubles as the
// picture's cache key, so a path that names one of them ("/appInfo") would let a description
// overwrite the game's cached records with picture bytes.
bool NamesAGameEntry(const std::string& imagePath) {
    auto file = Nembra::NFileCache::FileFor(imagePath);
    if (!file) return false;  // the cache refuses it by itself
    for (const char* key : {"appInfo", "adRatio_cache"})
        if (auto reserved = Nembra::NFileCache::FileFor(key);
            reserved && reserved->lexically_normal() == file->lexically_normal())
            return true;
    return false;
}

bool& ListenerAdded() {
    static bool added = false;
    return added;
}

}  // namespace

SelfAdManager& SelfAdManager::Instance() {
    static auto& instance = *new SelfAdManager;
    return instance;
}

void SelfAdManager::ResetForTests() {
    auto& self = Instance();
    self.preloadData.clear();
    self.inFlight_.clear();
    self.DefaultLanguage = "Japanese";
    ListenerAdded() = false;
}

void SelfAdManager::AddLanguageListener() {
    if (ListenerAdded()) return;
    ListenerAdded() = true;
    LangManager::ChangeLanguageEvent().add(
        [](Lang, const std::string& name) { SelfAdManager::Instance().DefaultLanguage = name; });
}

const std::string& SelfAdManager::LanguageOr(const std::string& language) const {
    return language.empty() ? DefaultLanguage : language;
}

std::string SelfAdManager::AdInfoUrl(const std::string& appId, const std::string& language,
                                     const std::string& size) {
    return Nembra::AdsServer::HOST + "/ads/" + appId + "?lang=" + language + "&size=" + size;
}

std::string SelfAdManager::PreloadKey(const std::string& appId, const std::string& language,
                                      const std::string& size) {
    return appId + "_" + language + "_" + size;
}

engine::Task<SelfAdManager::AdPtr> SelfAdManager::GetAdInfo(std::string appId, std::string language,
                                                            std::string size) {
    std::string url = AdInfoUrl(appId, LanguageOr(language), size);
    auto sending = SendPlain(url);
    platform::HttpResult result = co_await sending;
    if (result.IsError()) {
        // Playing without a server is normal and the ratio update already said so once: a
        // connection that never came about is detail; a server that answered badly is not.
        std::string line = "error: house ad request failed: " + url + ": " +
                           (result.error.empty() ? result.statusLine : result.error);
        if (result.failure == platform::HttpFailure::Network)
            engine::Log::Debug(line);
        else
            engine::Log::Write(line);
        co_return std::make_shared<SelfAd>();
    }
    // A reply that is not a description gives an empty record, without a log line.
    AdPtr ad;
    try {
        auto reading = Nembra::OutsideJson::ReadInBackground<AdPtr>(
            std::move(result.body), SelfAd::JsonKind(),
            [](const Nembra::JsonValue& doc) { return SelfAd::FromValue(doc); });
        ad = co_await reading;
    } catch (const std::exception&) {
        ad = std::make_shared<SelfAd>();
    }
    co_return ad;
}

engine::Task<Nembra::Bytes> SelfAdManager::GetBytesFromUrl(std::string url) {
    auto request = Nembra::HttpRequest::Get(std::move(url));
    auto sending = request.SendRequest();
    Nembra::HttpResponse response = co_await sending;
    co_return response.Data().value_or(Nembra::Bytes{});
}

engine::Task<SelfAdManager::AdPtr> SelfAdManager::LoadAdData(std::string appId,
                                                             std::string language,
                                                             std::string size) {
    std::string lang = LanguageOr(language);
    auto asking = GetAdInfo(appId, lang, size);
    AdPtr ad = co_await asking;
    if (!ad || ad->imagePath.empty()) co_return nullptr;
    if (NamesAGameEntry(ad->imagePath))
        throw std::invalid_argument("house ad picture path names a cache entry of the game: " +
                                    ad->imagePath);
    std::string imageUrl = ad->imageHost + ad->imagePath;
    auto caching = Nembra::NFileCache::Get(ad->imagePath, kImageCacheDays,
                                           [imageUrl] { return Download(imageUrl); });
    std::optional<Nembra::Bytes> bytes = co_await caching;
    if (!bytes) co_return nullptr;
    ad->data = std::move(*bytes);
    co_return ad;
}

engine::Task<SelfAdManager::AdPtr> SelfAdManager::PreloadAdData(std::string appId,
                                                                std::string language,
                                                                std::string size) {
    std::string lang = LanguageOr(language);
    std::string key = PreloadKey(appId, lang, size);
    if (auto it = preloadData.find(key); it != preloadData.end())
        return engine::Task<AdPtr>::FromResult(it->second);
    // A second caller while the first is still loading shares the first's outcome instead of
    // racing it to the table.
    if (auto it = inFlight_.find(key); it != inFlight_.end()) return it->second;
    engine::Task<AdPtr> loading = LoadAndStore(key, appId, lang, size);
    if (!loading.IsCompleted()) inFlight_[key] = loading;
    return loading;
}

engine::Task<SelfAdManager::AdPtr> SelfAdManager::LoadAndStore(std::string key, std::string appId,
                                                               std::string language,
                                                               std::string size) {
    AdPtr ad;
    try {
        auto loading = LoadAdData(appId, language, size);
        ad = co_await loading;
    } catch (...) {
        inFlight_.erase(key);
        throw;
    }
    inFlight_.erase(key);
    if (!ad) co_return nullptr;
    ad->key = key;
    // Keeps a record that got there first (the table never replaces one).
    co_return preloadData.emplace(key, ad).first->second;
}

void SelfAdManager::ConsumePreloadData(const AdPtr& selfAd) {
    if (!selfAd || selfAd->key.empty()) return;
    preloadData.erase(selfAd->key);
}
