/*
 * Drives the engine's frame loop on a virtual clock: a step waits for background work to go idle,
 * then runs one frame of a given length. Building or destroying a host resets the process-wide
 * engine state, so two hosts at once would disturb each other.
 */
#include "engine/core/HeadlessHost.h"
#include "engine/input/WindowFocus.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/BackgroundWork.h"
#include "engine/core/ComponentSystem.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/task/Routine.h"
#include "engine/task/Scheduler.h"
#include "engine/task/TaskState.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Sequences and scenes end first, while the subsystems their teardown may call still have their
// state.
void ResetEngine() {
    Routines::StopAll();
    SceneManager::Reset();
    ComponentSystem::FlushDestroyed();
    ComponentSystem::Reset();
    TweenManager::Reset();
    AudioSystem::Reset();
    // Frames of tasks that never ended hold waits; free them, then forget the waits.
    detail::TaskFrames::DestroyAll();
    Scheduler::Reset();
    Resources::Reset();
    FrameLoop::Reset();
    Time::Reset();
    WindowFocus::Reset();
}

HeadlessHost::HeadlessHost(double step) : step_(step) {
    ResetEngine();
}

HeadlessHost::~HeadlessHost() {
    ResetEngine();
}

void HeadlessHost::StepFrame() {
    BackgroundWork::WaitIdle();
    FrameLoop::RunFrame(step_);
}

void HeadlessHost::StepFrames(int count) {
    for (int i = 0; i < count; ++i) StepFrame();
}

// With a step of 1/60, advancing by 0.04 runs two full frames and a last one of about 0.0067. The
// 1e-9 margin stops rounding error from adding a tiny extra frame.
void HeadlessHost::AdvanceSeconds(double seconds) {
    double end = Time::UnscaledSeconds() + seconds;
    while (Time::UnscaledSeconds() < end - 1e-9) {
        double left = end - Time::UnscaledSeconds();
        BackgroundWork::WaitIdle();
        FrameLoop::RunFrame(left < step_ ? left : step_);
    }
}

bool HeadlessHost::RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    double end = Time::UnscaledSeconds() + maxSeconds;
    while (!condition()) {
        // Checked after the condition, so success on the very last frame still counts.
        if (Time::UnscaledSeconds() >= end - 1e-9) return false;
        StepFrame();
    }
    return true;
}

double HeadlessHost::Now() const {
    return Time::UnscaledSeconds();
}

}  // namespace engine
