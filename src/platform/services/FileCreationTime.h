#pragma once
// When a file was created, as the file system reports it: the birth time where the file system
// keeps one, else the last status change (which a whole-file replace also resets).
#include <chrono>
#include <filesystem>
#include <optional>

namespace platform {

class FileCreationTime {
public:
    // The creation time of `file`, or none if it cannot be read (missing file).
    static std::optional<std::chrono::system_clock::time_point> Of(
        const std::filesystem::path& file);
};

}  // namespace platform
