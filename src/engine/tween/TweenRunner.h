#pragma once
// Internal: moves tweens through time. Every step uses up its share of the frame's delta and
// hands the rest on: a loop boundary inside a frame carries the leftover into the next loop, and
// a sequence hands the leftover of one child to the next. User callbacks may kill, restart or
// create tweens at any point; every function re-checks its slot after calling out.
#include <cstdint>

namespace engine::detail {

class TweenRunner {
public:
    // Advances every playing top-level tween by its share of the frame: `scaled` or `unscaled`
    // seconds times its own time scale. Kills tweens whose linked object is gone.
    static void StepAll(float scaled, float unscaled);
    // Jumps to the end of the last loop (the current one when endless), runs OnComplete, and
    // auto-kills when `allowAutoKill`.
    static void Complete(uint32_t i, bool allowAutoKill);
    // Ends the tween: optionally completing it first, then OnKill and the done listeners.
    // Children of a sequence end with it.
    static void Kill(uint32_t i, bool complete);
    // Back to the start values and playing; the delay runs again when `includeDelay`.
    static void Restart(uint32_t i, bool includeDelay);
    // Puts the tween at `time` seconds (loops included, delay excluded) without callbacks;
    // the end behaves like Complete.
    static void Goto(uint32_t i, float time, bool andPlay);
};

}  // namespace engine::detail
