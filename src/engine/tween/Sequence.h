#pragma once
// A handle to a tween sequence: a timeline of tweens, intervals and callbacks that plays as one
// tween (loops, delay, time scale, pause, kill...). Build it before its first step: once it has
// started, adding to it does nothing (and says so in the debug log). Appended tweens must be fresh
// (never stepped, not in another sequence); their delay and loops are read when they are added,
// and endless loops inside a sequence play once. The timeline itself runs linearly (SetEase on a
// sequence does nothing; its tweens keep their own eases), and incremental loops restart.
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class Sequence : public Tween {
public:
    Sequence() = default;

    // Adds `tween` at the end of the timeline.
    Sequence Append(Tween tween) const;
    // Adds `tween` at the start of the previous Append, Join or Insert, so the two play together.
    Sequence Join(Tween tween) const;
    // Adds `tween` at `seconds` from the start of the timeline.
    Sequence Insert(float seconds, Tween tween) const;
    // Adds `seconds` of nothing at the end.
    Sequence AppendInterval(float seconds) const;
    // Shifts everything by `seconds`, adding a pause at the start.
    Sequence PrependInterval(float seconds) const;
    // Calls `callback` when the playhead reaches the current end.
    Sequence AppendCallback(std::function<void()> callback) const;
    // Calls `callback` when the playhead reaches `seconds`.
    Sequence InsertCallback(float seconds, std::function<void()> callback) const;

private:
    friend class Tweens;
    explicit Sequence(Tween t) : Tween(t) {}
};

}  // namespace engine
