/*
 * Turns a relative path from a request into the content of a file under one root folder. Read lets
 * Resolve build the path from checked segments, then requires a regular file, and compares real
 * locations through Contains before it opens anything. A refused path, a missing file and a failed
 * open all give the same empty result.
 */
#include "DataFolder.h"

#include <fstream>
#include <sstream>

namespace adserver {

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

bool DataFolder::IsSafeSegment(std::string_view s) {
    if (s.empty() || s == "." || s == ".." || s.size() > 255) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataFolder::Resolve(std::string_view relative) const {
    std::filesystem::path p = root_;
    size_t start = 0;
    // The "<=" gives a trailing slash or an empty path one last empty segment, which is refused:
    // for "a/" start reaches 2, the size, and the segment is "".
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        std::string_view seg =
            relative.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (!IsSafeSegment(seg)) return std::nullopt;
        p /= std::string(seg);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return p;
}

bool DataFolder::Contains(const std::filesystem::path& folder, const std::filesystem::path& path) {
    std::error_code ec;
    auto p = std::filesystem::weakly_canonical(std::filesystem::absolute(path, ec), ec);
    auto f = std::filesystem::weakly_canonical(std::filesystem::absolute(folder, ec), ec);
    if (ec) return false;
    // For folder /data, /data/ads/x gives "ads/x" and passes, while /etc/x gives "../etc/x" and
    // fails; the folder itself gives "." and passes.
    auto rel = p.lexically_relative(f);
    return !rel.empty() && *rel.begin() != "..";
}

std::optional<std::string> DataFolder::Read(std::string_view relative) const {
    auto path = Resolve(relative);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    // A link inside the folder may point anywhere (data/images/x -> /etc): serve only what
    // really lies inside.
    if (!Contains(root_, *path)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

}  // namespace adserver
