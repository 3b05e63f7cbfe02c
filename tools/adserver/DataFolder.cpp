#include "DataFolder.h"

#include <fstream>
#include <sstream>

namespace adserver {

DataFolder::DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

bool DataFolder::IsSafeSegment(std::string_view s) {
    if (s.empty() || s == "." || s == ".." || s.size() > 255) return false;
    for (char c : s) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                  c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::filesystem::path> DataFolder::Resolve(std::string_view relative) const {
    std::filesystem::path p = root_;
    size_t start = 0;
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        std::string_view seg = relative.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (!IsSafeSegment(seg)) return std::nullopt;
        p /= std::string(seg);
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return p;
}

std::optional<std::string> DataFolder::Read(std::string_view relative) const {
    auto path = Resolve(relative);
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec)) return std::nullopt;
    std::ifstream in(*path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    return std::move(out).str();
}

}  // namespace adserver
