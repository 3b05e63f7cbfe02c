#pragma once
// The error reports clients post, one JSON object per line: {"time", "device", "body"}. A client
// that posts without end cannot fill the disk: once the log would pass its size limit it moves
// to "<file>.1" (replacing the one before) and a new log begins, so at most twice the limit is
// kept.
#include <cstddef>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace adserver {

class ErrorLog {
public:
    ErrorLog(std::filesystem::path file, std::size_t maxBytes);

    // Appends one report; returns false (with the reason in `error`) if the file cannot be written.
    bool Append(const std::optional<std::string>& device, const std::string& body,
                std::string& error);
    const std::filesystem::path& File() const { return file_; }

private:
    void RotateIfFull(std::size_t adding);

    std::filesystem::path file_;
    std::size_t maxBytes_;
    std::mutex mutex_;
};

}  // namespace adserver
