/*
 * Forwards size questions to one process-wide provider, turning a path into its number first. With
 * no provider installed, or no picture, the answer is nothing.
 */
#include "engine/render/ImageSizes.h"

#include "engine/render/PictureIds.h"

namespace engine {
namespace {
ImageSizes::Provider& Current() {
    // Allocated once and never freed, so calls during static destruction still work.
    static auto& p = *new ImageSizes::Provider;
    return p;
}
}  // namespace

void ImageSizes::SetProvider(Provider provider) {
    Current() = std::move(provider);
}

std::optional<Vector2> ImageSizes::Get(const std::string& path) {
    if (!Current() || path.empty()) return std::nullopt;
    return Current()(PictureIds::Of(path));
}

std::optional<Vector2> ImageSizes::Get(std::uint32_t picture) {
    if (!Current() || picture == 0) return std::nullopt;
    return Current()(picture);
}

}  // namespace engine
