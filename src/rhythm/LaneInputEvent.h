#pragma once
// One player action in song time: a lane pressed or released, or a swipe.
#include "rhythm/NoteKinds.h"

namespace rhythm {

struct LaneInputEvent {
    enum class Kind { Press, Release, Swipe };
    Kind kind = Kind::Press;
    double time = 0;  // song seconds at which the action happened (not when it was read)
    int lane = 0;     // Press and Release
    SwipeDirection direction = SwipeDirection::Left;  // Swipe

    static LaneInputEvent Press(int lane, double time) { return {Kind::Press, time, lane, {}}; }
    static LaneInputEvent Release(int lane, double time) { return {Kind::Release, time, lane, {}}; }
    static LaneInputEvent Swipe(SwipeDirection d, double time) { return {Kind::Swipe, time, 0, d}; }
    bool operator==(const LaneInputEvent&) const = default;
};

}  // namespace rhythm
