/*
 * Builds a pose in place: Pose fills the output with rest transforms, replaces those of parts that
 * have a track in the sequence with what Sample returns, then folds each parent's result into its
 * children through Compose. That last step reads the parent's slot as already finished, so it
 * depends on the parents-first list from EvaluationOrder. Nothing is kept between calls, so a pose
 * follows from the arguments alone.
 */
#include "engine/clip/ClipPose.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
ClipTransform Blend(const ClipTransform& a, const ClipTransform& b, float t) {
    ClipTransform out;
    out.position = a.position + (b.position - a.position) * t;
    out.rotation = Lerp(a.rotation, b.rotation, t);
    out.scale = a.scale + (b.scale - a.scale) * t;
    out.alpha = Lerp(a.alpha, b.alpha, t);
    return out;
}
}  // namespace

ClipTransform ClipPose::Sample(const ClipTrack& track, int frame) {
    const auto& keys = track.keys;
    if (keys.empty()) return {};
    // These two checks leave only frames strictly between the first and last key, so the search
    // below has a key on both sides. With keys at 0, 10 and 20, frame 10 finds 20 as next and 10
    // as from.
    if (frame <= keys.front().frame) return keys.front().value;
    if (frame >= keys.back().frame) return keys.back().value;
    // The last key at or before the frame.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame,
                                 [](int f, const ClipKey& k) { return f < k.frame; });
    const ClipKey& from = *(next - 1);
    const ClipKey& to = *next;
    if (from.interpolation == ClipInterpolation::Hold) return from.value;
    // Keys at 10 and 20 give t = 0.5 at frame 15. With keys sorted by frame the divisor is above
    // zero, as next lies after the frame and from does not.
    float t = static_cast<float>(frame - from.frame) / static_cast<float>(to.frame - from.frame);
    return Blend(from.value, to.value, EvaluateEase(from.ease, t));
}

ClipTransform ClipPose::Compose(const ClipTransform& parent, const ClipTransform& child) {
    float r = parent.rotation * kDegToRad, c = std::cos(r), s = std::sin(r);
    // The offset is scaled before it is turned: under a parent scaled by 2 and rotated 90 degrees,
    // (1, 0) becomes (2, 0) and then (0, 2).
    Vector2 p{child.position.x * parent.scale.x, child.position.y * parent.scale.y};
    ClipTransform out;
    out.position = parent.position + Vector2{p.x * c - p.y * s, p.x * s + p.y * c};
    bool mirrored = (parent.scale.x < 0) != (parent.scale.y < 0);
    out.rotation = parent.rotation + (mirrored ? -child.rotation : child.rotation);
    out.scale = {parent.scale.x * child.scale.x, parent.scale.y * child.scale.y};
    out.alpha = parent.alpha * child.alpha;
    return out;
}

std::vector<int> ClipPose::EvaluationOrder(const ClipData& clip) {
    const int n = static_cast<int>(clip.parts.size());
    std::vector<int> order;
    order.reserve(n);
    std::vector<char> placed(n, 0);
    // Each pass places the parts whose parent is placed; validated data has no loops, so at most
    // n passes are needed.
    for (int pass = 0; pass < n && static_cast<int>(order.size()) < n; ++pass)
        for (int i = 0; i < n; ++i) {
            int parent = clip.parts[i].parent;
            // A child listed before its parent waits for a later pass: if part 0 has parent 1 and
            // part 1 is a root, the first pass places 1, the second places 0.
            if (!placed[i] && (parent < 0 || placed[parent])) {
                placed[i] = 1;
                order.push_back(i);
            }
        }
    return order;
}

void ClipPose::Pose(const ClipData& clip, int sequence, int frame, const std::vector<int>& order,
                    std::vector<ClipTransform>& out) {
    out.resize(clip.parts.size());
    // Resetting every slot matters because the vector is reused: a part without a track would
    // otherwise be composed again from its last clip-space result.
    for (size_t i = 0; i < clip.parts.size(); ++i) out[i] = clip.parts[i].rest;
    if (sequence >= 0 && sequence < static_cast<int>(clip.sequences.size()))
        for (const ClipTrack& track : clip.sequences[sequence].tracks)
            out[track.part] = Sample(track, frame);
    for (int i : order)
        if (int parent = clip.parts[i].parent; parent >= 0) out[i] = Compose(out[parent], out[i]);
}

}  // namespace engine
