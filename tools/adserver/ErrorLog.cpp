/*
 * Appends each report as one line of JSON to a file that is opened anew every time. Append builds
 * the line before it takes the lock, then rotates and writes under it, so reports from several
 * threads neither mix nor race with a rotation.
 */
#include "ErrorLog.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>

#include <nlohmann/json.hpp>

namespace adserver {
namespace {

std::string UtcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // time_t carries no fraction, so the milliseconds come from the same reading of the clock.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03lldZ", buf, static_cast<long long>(ms));
    return out;
}

}  // namespace

ErrorLog::ErrorLog(std::filesystem::path file, std::size_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

void ErrorLog::RotateIfFull(std::size_t adding) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file_, ec);
    // With a limit of 1000 and 900 bytes in the file, adding 100 stays and adding 101 rotates. A
    // missing or empty file never rotates, so a report larger than the limit is still written
    // whole.
    if (ec || size == 0 || size + adding <= maxBytes_) return;
    std::filesystem::rename(file_, file_.string() + ".1", ec);
}

bool ErrorLog::Append(const std::optional<std::string>& device, const std::string& body,
                      std::string& error) {
    nlohmann::ordered_json line = {{"time", UtcNow()},
                                   {"device", device ? nlohmann::ordered_json(*device) : nullptr},
                                   {"body", body}};
    // Bodies are not ours to trust: bytes that are not UTF-8 are replaced, not rejected.
    std::string text =
        line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    std::lock_guard lock(mutex_);
    RotateIfFull(text.size());
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    if (!out || !(out << text) || !out.flush()) {
        error = "cannot write " + file_.string() + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace adserver
