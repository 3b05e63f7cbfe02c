#pragma once
// Reads a whole file in blocks of 4096 bytes. Blocking; any thread.
#include <filesystem>
#include <optional>

#include "game/net/Bytes.h"

namespace Nembra {

class BlockFileReader {
public:
    static constexpr std::size_t BLOCK_SIZE = 4096;
    // Blocks asked of the kernel per system call.
    static constexpr std::size_t BLOCKS_PER_CALL = 16;

    // All bytes of `file`; none if it does not exist (or vanished). Other failures throw
    // std::system_error, and no partial data is returned.
    static std::optional<Bytes> ReadAll(const std::filesystem::path& file);
};

}  // namespace Nembra
