#pragma once
// Natural sizes of image files in pixels, answered by the backend that loads them (the engine
// itself decodes nothing). Without a backend every size is unknown.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class ImageSizes {
public:
    // Asked with the picture's number (PictureIds).
    using Provider = std::function<std::optional<Vector2>(std::uint32_t picture)>;
    // Installs the backend's lookup (nullptr removes it).
    static void SetProvider(Provider provider);
    // The size of the image at `path`, or nothing when it is unknown or unreadable.
    static std::optional<Vector2> Get(const std::string& path);
    // The same by the path's number (PictureIds); 0 is no picture.
    static std::optional<Vector2> Get(std::uint32_t picture);
};

}  // namespace engine
