/*
 * Asks statx for both times in one call and converts the chosen one to a system_clock time.
 */
#include "platform/services/FileCreationTime.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform {
namespace {

std::chrono::system_clock::time_point ToTimePoint(const statx_timestamp& t) {
    using namespace std::chrono;
    return system_clock::time_point(
        duration_cast<system_clock::duration>(seconds(t.tv_sec) + nanoseconds(t.tv_nsec)));
}

}  // namespace

std::optional<std::chrono::system_clock::time_point> FileCreationTime::Of(
    const std::filesystem::path& file) {
    struct statx sx {};
    if (statx(AT_FDCWD, file.c_str(), 0, STATX_BTIME | STATX_CTIME, &sx) != 0) return std::nullopt;
    // The returned mask tells which fields were filled in; a file system without birth times
    // leaves this bit clear.
    if (sx.stx_mask & STATX_BTIME) return ToTimePoint(sx.stx_btime);
    return ToTimePoint(sx.stx_ctime);
}

}  // namespace platform
