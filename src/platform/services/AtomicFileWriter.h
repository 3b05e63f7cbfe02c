#pragma once
// Replaces a file whole or not at all: the bytes go to a new temporary file in the same folder,
// are flushed to the disk, and the temporary is renamed over the target (and the folder flushed)
// only once everything is written. A crash, a kill, a power cut or a full disk in the middle
// leaves the old file untouched, and at worst a stray temporary that SweepStale removes later.
// Blocking; any thread.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/FileBytes.h"

namespace platform {

class AtomicFileWriter {
public:
    static constexpr std::size_t BLOCK_SIZE = 4096;
    // Blocks handed to the kernel per system call: per-call cost, not bandwidth, dominates.
    static constexpr std::size_t BLOCKS_PER_CALL = 16;
    // Temporary names are ".tmp-<pid>-<n>": short whatever the target's name (a legal name of
    // 255 bytes still leaves room), and they say which process wrote them.
    static constexpr const char* TEMP_PREFIX = ".tmp-";

    // Creates the missing folders on the way to `file`, then writes `data` into it.
    // Returns none on success, else the reason. `afterBlock` (tests) runs after each write call.
    static std::optional<std::string> Write(
        const std::filesystem::path& file, const FileBytes& data,
        const std::function<void(std::size_t written)>& afterBlock = {});
    // True for the name of a temporary file this writer makes.
    static bool IsTemporaryName(const std::string& fileName);
    // Deletes, in `folder` and below, the temporary files of writers whose process has ended
    // (this process's own, and those of processes still running, stay). Returns the files deleted.
    static std::vector<std::filesystem::path> SweepStale(const std::filesystem::path& folder);
};

}  // namespace platform
