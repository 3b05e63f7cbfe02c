// The file cache's key mapping: whatever the key, the file it names lies strictly below the
// cache folder, or the key names no file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "FuzzCheck.h"
#include "game/net/NFileCache.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Only paths are computed; nothing is read or written there.
    static const bool rooted = [] {
        Nembra::NFileCache::SetRoot("/nonexistent/lumivale-fuzz/cache/ads");
        return true;
    }();
    (void)rooted;
    std::string_view key(reinterpret_cast<const char*>(data), size);
    auto file = Nembra::NFileCache::FileFor(key);
    if (!file) return 0;
    FUZZ_REQUIRE(key.find('\0') == std::string_view::npos);
    // Compared part by part, without the mapping's own normalising: the root's parts come
    // first, and after them no part climbs and at least one names something.
    const fs::path root = Nembra::NFileCache::Root();
    auto it = file->begin();
    for (const fs::path& part : root) {
        FUZZ_REQUIRE(it != file->end());
        FUZZ_REQUIRE(*it == part);
        ++it;
    }
    bool names = false;
    for (; it != file->end(); ++it) {
        FUZZ_REQUIRE(*it != "..");
        if (!it->empty() && *it != "." && *it != "/") names = true;
    }
    FUZZ_REQUIRE(names);
    return 0;
}
