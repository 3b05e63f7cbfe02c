#pragma once
// Data fetched from the ad server, kept on disk by key so it survives restarts: one file per
// key under Root() ("appInfo" -> Root()/appInfo, "/img/a.png" -> Root()/img/a.png). Entries can
// expire after whole days counted from the file's creation. Writes run on worker threads,
// are serialised per file (the last Put started wins) and replace an entry whole, never in
// part. Keys that would leave Root() (".." segments, NUL bytes) name no entry.
// Start every operation on the main thread; asynchronous ones resume there.
#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/task/Task.h"
#include "game/net/Bytes.h"

namespace Nembra {

class NFileCache {
public:
    using Producer = std::function<engine::Task<std::optional<Bytes>>()>;
    using Clock = std::function<std::chrono::system_clock::time_point()>;
    static constexpr std::size_t NO_SIZE_LIMIT = static_cast<std::size_t>(-1);

    // The entry's bytes, or none (missing, expired, refused key). Blocks on the file read;
    // a file that exists but cannot be read throws std::system_error, one larger than
    // `maxBytes` std::length_error before any of it is read. `cacheDays` <= 0 never expires.
    static std::optional<Bytes> GetNow(std::string_view path, int cacheDays = 0,
                                       std::size_t maxBytes = NO_SIZE_LIMIT);
    // GetNow's bytes as UTF-8 text.
    static std::optional<std::string> GetStringNow(std::string_view path, int cacheDays = 0,
                                                   std::size_t maxBytes = NO_SIZE_LIMIT);
    // The entry's bytes read off the main thread; on a miss, the producer's bytes, stored and
    // returned (none without a producer or when it yields none). Read and producer errors
    // end the task with that error.
    static engine::Task<std::optional<Bytes>> Get(std::string path, int cacheDays = 0,
                                                  Producer CreateIfNotExists = {});
    // Stores `data` under `path`; ends when the write has ended. Failures are logged, not raised.
    static engine::Task<void> Put(std::string path, Bytes data);
    // Put of the UTF-8 bytes of `str`.
    static engine::Task<void> PutString(std::string path, std::string_view str);
    // Deletes every cached file (folders stay), logging "Delete Cache:<path>" for each, stray
    // temporaries included. Blocks.
    static void ClearAllCache();
    // Deletes, on background work, the temporary files that writers which no longer run (a kill
    // during a write, a crash) left in the cache folder, logging each.
    static void SweepStaleTemporaries();

    // The cache folder: $XDG_CACHE_HOME/lumivale/ads (default ~/.cache/lumivale/ads) unless set.
    static const std::filesystem::path& Root();
    // Sets the cache folder; call before first use (tests use one folder each).
    static void SetRoot(std::filesystem::path root);
    // Where "now" comes from for expiry (tests move it forward); empty means the system clock.
    static void SetClock(Clock clock);
    // The file a key maps to, or none when the key is refused.
    static std::optional<std::filesystem::path> FileFor(std::string_view path);
    // True while a write of `path` is in flight.
    static bool IsWriting(std::string_view path);
};

}  // namespace Nembra
