#pragma once
// One dancer of the troupe: a new pose on every hit, a fail pose (standing still) on a miss, and
// its long-note pose on the fast pulse. Poses are sequences of the dancer's clip: "pose1" to
// "pose5", "fail1", "fail2"; two hits in a row never show the same pose, two misses alternate.
#include <string>

#include "engine/core/Component.h"

namespace engine {
class ClipPlayer;
}
class BeatSelf;

class Dancer : public engine::Component {
public:
    static constexpr int kPoseCount = 5;
    static constexpr int kFailCount = 2;

    // The dancer's clip.
    engine::ClipPlayer* swfController = nullptr;
    // The pulse follower on the dancer's own object (found when it starts).
    BeatSelf* beatSelf = nullptr;
    // Number of the pose shown during a long note.
    int longTapPose = 5;
    // The sequence this component played last; empty at first.
    std::string currentPose;

    // A random pose other than the current one, on the normal pulse.
    void ActionSuccess();
    // A random fail pose other than the current one; the pulse stops at the base scale.
    void ActionFail();
    // The long-note pose on the high-speed pulse.
    void ActionLongStart();

protected:
    void Start() override;

private:
    // A name `prefix` + n, n uniform in 1..count, drawn until it differs from the current pose.
    std::string DrawOtherThanCurrent(const char* prefix, int count) const;
    void PlayPose(const std::string& name);
    BeatSelf* Beat();
};
