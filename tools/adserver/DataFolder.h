#pragma once
// The folder everything served comes from. Paths from requests are checked segment by
// segment before they touch the file system, and the file's real location (symbolic links
// followed) must lie inside the folder too, so no request reads outside it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace adserver {

class DataFolder {
public:
    explicit DataFolder(std::filesystem::path root);

    // True for a name made only of letters, digits, '.', '_' and '-' that is not "." or "..".
    static bool IsSafeSegment(std::string_view segment);
    // Maps "a/b/c.png" (slashes between safe segments) to a file inside the folder; none if unsafe.
    std::optional<std::filesystem::path> Resolve(std::string_view relative) const;
    // The whole content of a regular file whose real location is inside the folder, or none.
    std::optional<std::string> Read(std::string_view relative) const;
    const std::filesystem::path& Root() const { return root_; }
    // True when `path` is `folder` or lies below it, both resolved as far as they exist
    // (symbolic links followed).
    static bool Contains(const std::filesystem::path& folder, const std::filesystem::path& path);

private:
    std::filesystem::path root_;
};

}  // namespace adserver
