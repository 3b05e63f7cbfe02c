#pragma once
// The process-wide tween engine. The frame loop calls Update once per frame after tasks resume;
// tests call it directly with explicit deltas. Main thread only.
#include <cstddef>

#include "engine/tween/Ease.h"

namespace engine {

class TweenManager {
public:
    // Advances every playing tween: scaled ones by `deltaTime`, unscaled ones
    // (SetIgnoreTimeScale(true)) by `unscaledDeltaTime`, each times its own time scale. A tween
    // created before this call is stepped by this frame's delta; one created by a callback during
    // it, from the next frame.
    static void Update(float deltaTime, float unscaledDeltaTime);

    // Kills every tween (their OnKill callbacks and done listeners run), completing them first
    // when `complete`.
    static void KillAll(bool complete = false);
    // Forgets every tween without running any callback and restores the default settings
    // (host teardown).
    static void Reset();
    // Kills every tween whose target is `target`; returns how many were killed.
    static int Kill(const void* target, bool complete = false);

    // The ease given to tweens created from now on (out-quad unless changed).
    static void SetDefaultEase(Ease ease);
    static Ease DefaultEase();

    // Tweens alive now, sequences' children included (tests check nothing leaks).
    static size_t ActiveCount();
};

}  // namespace engine
