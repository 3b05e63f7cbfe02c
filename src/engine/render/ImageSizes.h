#pragma once
// Natural sizes of image files in pixels, answered by the backend that loads them (the engine
// itself decodes nothing). Without a backend every size is unknown.
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class ImageSizes {
public:
    using Provider = std::function<std::optional<Vector2>(const std::string& path)>;
    // Installs the backend's lookup (nullptr removes it).
    static void SetProvider(Provider provider);
    // The size of the image at `path`, or nothing when it is unknown or unreadable.
    static std::optional<Vector2> Get(const std::string& path);
};

}  // namespace engine
