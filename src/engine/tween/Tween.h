#pragma once
// A handle to a tween (or a sequence, or a delayed call). Cheap to copy; it never owns the tween.
// Once the tween is killed (by Kill, by finishing with auto-kill on, by its linked object's
// destruction or by the manager) the handle stays safe: queries report an inactive, non-playing
// tween and every other call does nothing. A tween appended to a sequence is driven by the
// sequence: its setters still apply, but Play, Pause, Restart, Complete, Kill and Goto are ignored.
#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/LoopType.h"

namespace engine {

class Tween {
public:
    // An empty handle: never active.
    Tween() = default;

    // The easing curve (the default ease unless set).
    Tween SetEase(Ease ease) const;
    // Plays `count` loops (-1: endless) of the given type. Set before appending to a sequence.
    Tween SetLoops(int count, LoopType type = LoopType::Restart) const;
    // Waits `seconds` before the first start (and again on Restart(true)).
    Tween SetDelay(float seconds) const;
    // Counts unscaled time when true, so a time scale of 0 does not hold it.
    Tween SetIgnoreTimeScale(bool ignoreTimeScale) const;
    // Whether the tween is killed on completion (default true). Off, it stays until killed.
    Tween SetAutoKill(bool autoKill) const;
    // The object the tween animates, for TweenManager::Kill(target).
    Tween SetTarget(const void* target) const;
    // Makes the end value an offset from the value found at the start. Set before it starts.
    Tween SetRelative(bool relative = true) const;
    // Speed multiplier of this tween (1 normal, 2 twice as fast, 0 held).
    Tween SetTimeScale(float scale) const;
    // Kills the tween (without completing it) once `owner` is destroyed, before it is next
    // written to.
    Tween SetLink(const Object& owner) const;

    // Called once when the last loop ends (also through Complete and Kill(true)).
    Tween OnComplete(std::function<void()> callback) const;
    // Called once when the tween is killed, for any reason. One per tween: a new one replaces it.
    Tween OnKill(std::function<void()> callback) const;
    // Called after every step that changed the tween's value.
    Tween OnUpdate(std::function<void()> callback) const;
    // Called at the end of every loop.
    Tween OnStepComplete(std::function<void()> callback) const;

    // Engine side: calls `listener` once when the tween is killed, besides the user's OnKill.
    // Returns an id for RemoveDoneListener, or 0 (never called) when the tween is not active.
    int AddDoneListener(std::function<void()> listener) const;
    // Forgets a listener; unknown ids are ignored.
    void RemoveDoneListener(int id) const;

    // Not yet killed.
    bool IsActive() const;
    // Active, not paused and not complete (a tween in its delay is playing).
    bool IsPlaying() const;
    // Active and past the end of its last loop (only seen with auto-kill off).
    bool IsComplete() const;
    // Seconds played, delay excluded; with `includeLoops`, the loops already done count too.
    float Elapsed(bool includeLoops = true) const;
    // Length of one loop, or of all loops (infinity when endless); 0 for an inactive tween.
    float Duration(bool includeLoops = true) const;

    // Resumes a paused tween.
    void Play() const;
    // Holds the tween where it is.
    void Pause() const;
    // Rewinds to the start values and plays, running the delay again when `includeDelay`.
    void Restart(bool includeDelay = true) const;
    // Jumps to the end values and runs OnComplete (then auto-kills).
    void Complete() const;
    // Ends the tween, after jumping to its end (OnComplete included) when `complete`.
    void Kill(bool complete = false) const;
    // Puts the tween at `seconds` (loops included, delay excluded) without running callbacks and
    // holds it there (paused) unless `andPlay`; reaching the end completes it.
    void Goto(float seconds, bool andPlay = false) const;

    bool operator==(const Tween&) const = default;

protected:
    friend class Tweens;
    friend class Sequence;
    friend struct TweenAccess;
    Tween(uint32_t index, uint32_t generation) : index_(index), generation_(generation) {}

    uint32_t index_ = 0;
    uint32_t generation_ = 0;  // slot generations start at 1, so 0 never matches
};

}  // namespace engine
