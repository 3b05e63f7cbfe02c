#pragma once
// Posing a clip at a whole frame: each part's keys sampled (eased or held between keys), then
// composed down the part hierarchy into the clip's own space.
#include <vector>

#include "engine/clip/ClipData.h"

namespace engine {

class ClipPose {
public:
    // The track's value at `frame`: the first key's before it, the last key's after it, and
    // between two keys the first one's interpolation towards the second.
    static ClipTransform Sample(const ClipTrack& track, int frame);
    // `child` (relative to `parent`) in the space `parent` is in. A mirrored parent (an odd number
    // of negative scales) turns its children's rotations the other way, as a mirror does.
    static ClipTransform Compose(const ClipTransform& parent, const ClipTransform& child);
    // Parts ordered so that every parent comes before its children (the data must validate).
    static std::vector<int> EvaluationOrder(const ClipData& clip);
    // Every part of `clip` at `frame` of sequence `sequence` (-1: the rest pose), in clip space,
    // indexed like clip.parts. `order` comes from EvaluationOrder; `out` is reused.
    static void Pose(const ClipData& clip, int sequence, int frame, const std::vector<int>& order,
                     std::vector<ClipTransform>& out);
};

}  // namespace engine
