#pragma once
// The error reports clients post, one JSON object per line: {"time", "device", "body"}.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

namespace adserver {

class ErrorLog {
public:
    explicit ErrorLog(std::filesystem::path file);

    // Appends one report; returns false (with the reason in `error`) if the file cannot be written.
    bool Append(const std::optional<std::string>& device, const std::string& body, std::string& error);
    const std::filesystem::path& File() const { return file_; }

private:
    std::filesystem::path file_;
    std::mutex mutex_;
};

}  // namespace adserver
