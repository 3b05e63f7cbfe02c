#pragma once
// A vector character clip as plain data: parts (one picture each) in a hierarchy, and named
// sequences of keyframed part transforms at one frame rate. Loaders (the clip files) fill it; the
// clip player only reads it. Lengths are world units at the clip's scale 1, angles degrees
// counter-clockwise.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Ease.h"

namespace engine {

// One part's transform relative to its parent part's pivot (or to the clip's origin).
struct ClipTransform {
    Vector2 position;
    float rotation = 0;
    Vector2 scale{1, 1};
    float alpha = 1;
    bool operator==(const ClipTransform&) const = default;
};

struct ClipPart {
    std::string name;
    Sprite sprite;       // the picture, its pixels per unit and pivot
    int parent = -1;     // index into ClipData::parts, -1 for a root part
    ClipTransform rest;  // the transform when a sequence has no track for the part
};

// How a key moves on to the next one.
enum class ClipInterpolation { Eased, Hold };

struct ClipKey {
    int frame = 0;
    ClipTransform value;
    ClipInterpolation interpolation = ClipInterpolation::Eased;
    Ease ease = Ease::Linear;  // applied from this key to the next
};

struct ClipTrack {
    int part = 0;               // index into ClipData::parts
    std::vector<ClipKey> keys;  // sorted by frame, at least one
};

struct ClipSequence {
    std::string name;
    int frameCount = 1;
    std::vector<ClipTrack> tracks;
};

struct ClipData {
    std::string name;    // the clip's name ("amaterasu")
    std::string source;  // where it came from, for log lines
    float frameRate = 30;
    std::vector<ClipPart> parts;  // in drawing order, back to front
    std::vector<ClipSequence> sequences;

    // Index of the sequence called `name`, or -1.
    int FindSequence(std::string_view name) const;
    // Index of the part called `name`, or -1.
    int FindPart(std::string_view name) const;
    // Why the data cannot be played (bad frame rate, parent loops, keys outside their sequence,
    // unknown parts...), or empty when it is sound.
    std::string Validate() const;
};

}  // namespace engine
