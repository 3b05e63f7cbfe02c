#pragma once
// The frame loop on a virtual clock: no window, no sound device, no renderer, fixed steps as fast
// as the CPU allows. Tests advance it by frames or seconds and read exact times. Creating one
// resets the engine; destroying it tears every scene, task and sequence down. (The program's
// --headless mode, which also draws, is platform::headless::OffscreenHost, built on this.)
#include <functional>

namespace engine {

class HeadlessHost {
public:
    explicit HeadlessHost(double step = 1.0 / 60.0);
    ~HeadlessHost();
    HeadlessHost(const HeadlessHost&) = delete;
    HeadlessHost& operator=(const HeadlessHost&) = delete;

    double Step() const { return step_; }
    void SetStep(double step) { step_ = step; }

    // Runs one frame of `Step()` seconds.
    void StepFrame();
    void StepFrames(int count);
    // Runs frames until `seconds` more of unscaled virtual time have passed (the last frame may be
    // shorter so the clock lands exactly).
    void AdvanceSeconds(double seconds);
    // Runs frames until `condition` holds or `maxSeconds` pass; returns whether it held.
    bool RunUntil(const std::function<bool()>& condition, double maxSeconds);
    // Unscaled virtual time since the host started.
    double Now() const;

private:
    double step_;
};

// Resets every engine subsystem: scenes, components, tasks, sequences, tweens, hooks, time.
void ResetEngine();

}  // namespace engine
