// The clip file loader over the shipped clips folder: a clip that validates, or a refusal with
// its reason.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "platform/services/ClipFileLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const platform::ClipFileLoader loader(LUMIVALE_ASSET_DIR "/clips");
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto clip = loader.Parse(text, "fuzzed", error);
    FUZZ_REQUIRE(clip ? error.empty() && clip->Validate().empty() : !error.empty());
    return 0;
}
