#pragma once
// The house-ad catalogue: asks the ad server which house ad to show for an app, a language and a
// picture size, downloads the picture through the file cache (kept 7 days), and keeps a preload
// table so that every request for the same triple shares one record until somebody consumes it.
// A process-wide single instance; main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/task/Task.h"
#include "game/ads/house/SelfAd.h"
#include "game/net/Bytes.h"

class SelfAdManager {
public:
    using AdPtr = std::shared_ptr<SelfAd>;

    // Days a downloaded picture is served from the file cache.
    static constexpr int kImageCacheDays = 7;

    // The catalogue, made on first use and never replaced.
    static SelfAdManager& Instance();

    // Used when a caller passes an empty language; follows language changes once the start-up
    // hook has added the listener.
    std::string DefaultLanguage = "Japanese";

    // The preloaded record for the triple, or one loaded now and stored under the preload key.
    // A call made while another for the same key is still loading waits for it and shares its
    // outcome. Null when the server has no ad; fails when the picture cannot be downloaded.
    engine::Task<AdPtr> PreloadAdData(std::string appId, std::string language = "",
                                      std::string size = "");
    // Always asks the server and fetches the picture; stores nothing in the preload table.
    engine::Task<AdPtr> LoadAdData(std::string appId, std::string language = "",
                                   std::string size = "");
    // Removes the record's entry from the preload table (nothing for a record without a key).
    void ConsumePreloadData(const AdPtr& selfAd);

    // The description request, sent straight on the HTTP client without the device header. Never
    // fails: an empty record when the request or its reply is unusable (HTTP failures are logged).
    engine::Task<AdPtr> GetAdInfo(std::string appId, std::string language = "",
                                  std::string size = "");
    // The bytes at `url`, through the service client's request; fails with HttpRequestError.
    static engine::Task<Nembra::Bytes> GetBytesFromUrl(std::string url);

    // The description request's address.
    static std::string AdInfoUrl(const std::string& appId, const std::string& language,
                                 const std::string& size);
    // appId + "_" + language + "_" + size.
    static std::string PreloadKey(const std::string& appId, const std::string& language,
                                  const std::string& size);

    // The preload table, by preload key.
    const std::map<std::string, AdPtr>& PreloadData() const { return preloadData; }

    // Keeps DefaultLanguage equal to the name of every later language change. Once per process.
    static void AddLanguageListener();

    // An empty table, "Japanese" and nothing in flight (tests).
    static void ResetForTests();

private:
    engine::Task<AdPtr> LoadAndStore(std::string key, std::string appId, std::string language,
                                     std::string size);
    const std::string& LanguageOr(const std::string& language) const;

    std::map<std::string, AdPtr> preloadData;
    // Preloads under way, by key: later callers for the same key wait for these.
    std::map<std::string, engine::Task<AdPtr>> inFlight_;
};
