/*
 * Looks up sequences and parts by name and decides whether a clip is fit to play. Validate checks
 * the clip's own fields, then its parts and their hierarchy, then each sequence with its tracks
 * and keys, and returns the first problem as text or an empty string. The order matters, since
 * later checks index into what earlier ones have proved to be in range.
 */
#include "engine/clip/ClipData.h"

#include <cmath>
#include <set>

#include "engine/clip/ClipPose.h"

namespace engine {
namespace {
// Far more than any figure needs; keeps a broken file from asking for absurd work.
constexpr int kMaxFrames = 100000;

bool Finite(const ClipTransform& t) {
    for (float v : {t.position.x, t.position.y, t.rotation, t.scale.x, t.scale.y, t.alpha})
        if (!std::isfinite(v)) return false;
    return true;
}

// Keys must rise strictly, so frames 0, 5, 5 fail at the second 5. The first key need not be at
// frame 0.
std::string ValidateTrack(const ClipData& clip, const ClipSequence& seq, const ClipTrack& track) {
    const std::string where = "sequence \"" + seq.name + "\"";
    if (track.part < 0 || track.part >= static_cast<int>(clip.parts.size()))
        return where + " animates a part that does not exist";
    const std::string part = where + " part \"" + clip.parts[track.part].name + "\"";
    if (track.keys.empty()) return part + " has no keys";
    // Starts below the lowest legal frame so that a first key at 0 passes.
    int last = -1;
    for (const ClipKey& key : track.keys) {
        if (key.frame < 0 || key.frame >= seq.frameCount)
            return part + " has a key at frame " + std::to_string(key.frame) + " outside 0.." +
                   std::to_string(seq.frameCount - 1);
        if (key.frame <= last) return part + " has keys out of frame order";
        if (!Finite(key.value)) return part + " has a key with a value that is not a number";
        last = key.frame;
    }
    return {};
}

std::string ValidateSequence(const ClipData& clip, const ClipSequence& seq) {
    if (seq.name.empty()) return "a sequence has no name";
    if (seq.frameCount < 1 || seq.frameCount > kMaxFrames)
        return "sequence \"" + seq.name + "\" has " + std::to_string(seq.frameCount) +
               " frames (1 to " + std::to_string(kMaxFrames) + " allowed)";
    std::set<int> animated;
    for (const ClipTrack& track : seq.tracks) {
        if (std::string e = ValidateTrack(clip, seq, track); !e.empty()) return e;
        // A part may have one track per sequence. ValidateTrack has already checked the index, so
        // the name lookup in the message stays in range.
        if (!animated.insert(track.part).second)
            return "sequence \"" + seq.name + "\" animates part \"" + clip.parts[track.part].name +
                   "\" twice";
    }
    return {};
}
}  // namespace

// Returns the first exact match; in a clip that passed Validate it is the only one, as names are
// unique there.
int ClipData::FindSequence(std::string_view sequenceName) const {
    for (size_t i = 0; i < sequences.size(); ++i)
        if (sequences[i].name == sequenceName) return static_cast<int>(i);
    return -1;
}

int ClipData::FindPart(std::string_view partName) const {
    for (size_t i = 0; i < parts.size(); ++i)
        if (parts[i].name == partName) return static_cast<int>(i);
    return -1;
}

std::string ClipData::Validate() const {
    // Written as a negated comparison so that NaN fails as well; infinity needs the second test.
    if (!(frameRate > 0) || !std::isfinite(frameRate)) return "the frame rate must be above 0";
    if (parts.empty()) return "the clip has no parts";
    if (sequences.empty()) return "the clip has no sequences";
    std::set<std::string> names;
    for (const ClipPart& part : parts) {
        if (part.name.empty()) return "a part has no name";
        if (!names.insert(part.name).second) return "part \"" + part.name + "\" is listed twice";
        if (part.sprite.IsEmpty()) return "part \"" + part.name + "\" has no image";
        // Only the range is checked here. A part that names itself or a later part as its parent
        // gets through to the loop check below.
        if (part.parent < -1 || part.parent >= static_cast<int>(parts.size()))
            return "part \"" + part.name + "\" has a parent that does not exist";
        if (!Finite(part.rest))
            return "part \"" + part.name + "\" has a value that is not a number";
    }
    // An order that leaves parts out is taken as a sign of a loop.
    if (ClipPose::EvaluationOrder(*this).size() != parts.size())
        return "the parts' parents form a loop";
    // Cleared for reuse, so a sequence may share its name with a part.
    names.clear();
    for (const ClipSequence& seq : sequences) {
        if (std::string e = ValidateSequence(*this, seq); !e.empty()) return e;
        if (!names.insert(seq.name).second) return "sequence \"" + seq.name + "\" is listed twice";
    }
    return {};
}

}  // namespace engine
