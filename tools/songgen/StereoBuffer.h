#pragma once
// A pair of float channels that voices add into.
#include <cstdint>
#include <vector>

namespace songgen {

struct StereoBuffer {
    std::vector<float> left, right;

    explicit StereoBuffer(int64_t frames)
        : left(static_cast<size_t>(frames)), right(static_cast<size_t>(frames)) {}
    int64_t Frames() const { return static_cast<int64_t>(left.size()); }
    // Adds one frame; frames past the end are dropped.
    void Add(int64_t i, double l, double r) {
        if (i < 0 || i >= Frames()) return;
        left[static_cast<size_t>(i)] += static_cast<float>(l);
        right[static_cast<size_t>(i)] += static_cast<float>(r);
    }
};

}  // namespace songgen
