// The app record, as it comes from the server or the cache: a record or AppInfoParseError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "game/net/AppInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        Nembra::AppInfo info = Nembra::AppInfo::FromJsonString(text);
        FUZZ_REQUIRE(!info.optional || info.optional->IsObject());
    } catch (const Nembra::AppInfoParseError&) {
    }
    return 0;
}
