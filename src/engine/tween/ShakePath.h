#pragma once
// Internal: the path of a position shake, a zigzag of random offsets that starts and ends at rest.
#include <vector>

#include "engine/core/Math.h"

namespace engine::detail {

class ShakePath {
public:
    // Fills `points` with max(2, vibrato x duration) offsets drawn from engine::Random: each within
    // `strength` on x and y (scaled down towards the end when `fadeOut`), each turned from the
    // opposite of the previous direction by at most `randomness` degrees (0 to 180); the last
    // point is rest.
    static void Build(std::vector<Vector3>& points, float duration, Vector3 strength, int vibrato,
                      float randomness, bool fadeOut);
    // The offset at `progress` (0 to 1): the path runs from rest through the points in equal
    // slices of progress. Between two points it moves in a straight line, so it never leaves the
    // ellipse of the strength.
    static Vector3 At(const std::vector<Vector3>& points, float progress);
};

}  // namespace engine::detail
