// A house ad's description: a record or std::invalid_argument.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "FuzzCheck.h"
#include "game/ads/house/SelfAd.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        // A refusal has to arrive as std::invalid_argument: a null return aborts here, and an
        // exception of another type escapes the handler and ends the run.
        FUZZ_REQUIRE(SelfAd::FromJson(text) != nullptr);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
