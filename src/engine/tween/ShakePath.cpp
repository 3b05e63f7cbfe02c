/*
 * Builds the random zigzag of a position shake and reads the offset at a given progress from it.
 */
#include "engine/tween/ShakePath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"

namespace engine::detail {

void ShakePath::Build(std::vector<Vector3>& points, float duration, Vector3 strength, int vibrato,
                      float randomness, bool fadeOut) {
    // At least two points, so the divisor count - 1 below is never 0.
    int count = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    float spread = std::clamp(randomness, 0.0f, 180.0f);
    points.assign(static_cast<size_t>(count), Vector3{});
    float angle = Random::Range(0.0f, 360.0f);
    for (int k = 0; k < count - 1; ++k) {
        if (k > 0) angle += 180.0f + Random::Range(-spread, spread);
        // With 5 points the fading amplitudes are 1, 0.75, 0.5 and 0.25; the last point stays
        // zero.
        float amplitude = fadeOut ? static_cast<float>(count - 1 - k) / (count - 1) : 1.0f;
        float r = angle * kDegToRad;
        points[k] = {std::cos(r) * strength.x * amplitude, std::sin(r) * strength.y * amplitude, 0};
    }
}

Vector3 ShakePath::At(const std::vector<Vector3>& points, float progress) {
    if (points.empty()) return {};
    float slice = std::max(0.0f, progress) * static_cast<float>(points.size());
    // Progress 1 over 5 points gives slice 5, held to index 4 with f = 1: the final rest point.
    size_t at = std::min(static_cast<size_t>(slice), points.size() - 1);
    float f = std::min(slice - static_cast<float>(at), 1.0f);
    Vector3 from = at == 0 ? Vector3{} : points[at - 1];
    return from + (points[at] - from) * f;
}

}  // namespace engine::detail
