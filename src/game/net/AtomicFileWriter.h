#pragma once
// Replaces a file whole or not at all: the bytes go to a new temporary file in the same folder,
// which is renamed over the target only once everything is written. A crash, a kill or a full
// disk in the middle leaves the old file untouched (and at worst a stray temporary file).
// Blocking; any thread.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "game/net/Bytes.h"

namespace Nembra {

class AtomicFileWriter {
public:
    static constexpr std::size_t BLOCK_SIZE = 4096;
    // Blocks handed to the kernel per system call: per-call cost, not bandwidth, dominates.
    static constexpr std::size_t BLOCKS_PER_CALL = 16;
    static constexpr const char* TEMP_MARK = ".tmp-";

    // Creates the missing folders on the way to `file`, then writes `data` into it.
    // Returns none on success, else the reason. `afterBlock` (tests) runs after each write call.
    static std::optional<std::string> Write(const std::filesystem::path& file, const Bytes& data,
                                            const std::function<void(std::size_t written)>& afterBlock = {});
    // True for the name of a temporary file this writer makes.
    static bool IsTemporaryName(const std::string& fileName);
};

}  // namespace Nembra
