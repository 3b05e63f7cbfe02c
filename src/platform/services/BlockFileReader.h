#pragma once
// Reads a whole file in blocks of 4096 bytes. Blocking; any thread.
#include <filesystem>
#include <optional>

#include "platform/services/FileBytes.h"

namespace platform {

class BlockFileReader {
public:
    static constexpr std::size_t BLOCK_SIZE = 4096;
    // Blocks asked of the kernel per system call.
    static constexpr std::size_t BLOCKS_PER_CALL = 16;

    // All bytes of `file`; none if it does not exist (or vanished). Other failures throw
    // std::system_error, and no partial data is returned.
    // A file larger than `maxBytes` throws std::length_error before any of it is read.
    static std::optional<FileBytes> ReadAll(const std::filesystem::path& file,
                                            std::size_t maxBytes = static_cast<std::size_t>(-1));
};

}  // namespace platform
