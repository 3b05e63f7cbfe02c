// The ad server's ratio document: any bytes give three tables of 32-bit weights, each within the
// document's member limit, or AdRatioError.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "game/ads/AdRatio.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    try {
        auto ratio = AdManager::AdRatio::fromJson(text);
        const auto& kind = AdManager::AdRatio::Kind();
        for (const auto* table : {&ratio.banner, &ratio.interstitial, &ratio.rewardVideo})
            FUZZ_REQUIRE(table->Size() <= kind.maxMembers);
    } catch (const AdRatioError&) {
    }
    return 0;
}
