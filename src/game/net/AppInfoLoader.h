#pragma once
// The best app record known: the server's answer of this run, else the answer an earlier run
// cached, else the record the last Load started with. Main thread only.
#include <functional>
#include <optional>

#include "engine/task/Task.h"
#include "game/net/AppInfo.h"

namespace Nembra {

class AppInfoLoader {
public:
    static constexpr const char* CACHE_KEY = "appInfo";

    // The best known record, or none before any Load with nothing cached.
    static std::optional<AppInfo> Get();
    // Asks the ad server for `info.id`'s record. A record that parses is cached and kept (the
    // first answer of the run wins) and handed to `onLatestLoaded`. A failed request ends the
    // task with HttpRequestError, an answer that does not parse with AppInfoParseError; either
    // way the cache is left as it was.
    static engine::Task<void> Load(AppInfo info,
                                   std::function<void(const AppInfo&)> onLatestLoaded = {});

    // Forgets every record held in memory (tests; a run never resets).
    static void Reset();

    static std::optional<AppInfo> defaultInfo;
    static std::optional<AppInfo> serverInfo;
    static std::optional<AppInfo> cacheInfo;
};

}  // namespace Nembra
