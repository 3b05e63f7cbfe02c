/*
 * Stores a world label's box size, with negative sides raised to 0.
 */
#include "engine/text/WorldLabel.h"

#include <algorithm>

namespace engine {

void WorldLabel::SetSize(float width, float height) {
    width_ = std::max(0.0f, width);
    height_ = std::max(0.0f, height);
}

}  // namespace engine
