#pragma once
// Small numbers for picture paths, so what is looked up per drawn item every frame (cached
// rasters, natural sizes) hashes a number instead of a path. A path keeps its number for the
// life of the process and a number never names another path, so a number held anywhere stays
// right even after its holder changes picture. Any thread.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PictureIds {
public:
    // The number of `path` (the same for equal paths); 0 for an empty path.
    static std::uint32_t Of(std::string_view path);
    // The path numbered `id`; empty for 0 or a number never given out.
    static const std::string& PathOf(std::uint32_t id);
    // Paths numbered so far.
    static std::size_t Count();
};

}  // namespace engine
