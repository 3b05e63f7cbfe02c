/*
 * Runs each frame as a fixed sequence: time first, then posted work, updates, scheduled tasks,
 * tweens, late updates and rendering, with destruction and scene changes at the end. Hooks are run
 * by phase between these steps. The list of posts has a mutex, so other threads can hand work in;
 * the hooks and the quit flag have none and belong to the thread that runs the frames.
 */
#include "engine/core/FrameLoop.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/core/ComponentSystem.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/task/Routine.h"
#include "engine/task/Scheduler.h"
#include "engine/tween/TweenManager.h"

namespace engine {
namespace {
struct HookEntry {
    int id;
    FramePhase phase;
    std::shared_ptr<const FrameLoop::Hook> hook;  // shared: a running hook survives its removal
};
struct State {
    std::vector<HookEntry> hooks;
    std::vector<int> phaseIds;  // reused each phase, so a frame allocates nothing
    int nextId = 1;
    std::mutex postMutex;
    std::vector<std::function<void()>> posts;
    bool quitRequested = false;
};
State& S() {
    static auto& s = *new State;
    return s;
}

void RunHooks(FramePhase phase) {
    auto& hooks = S().hooks;
    // Hooks may add or remove hooks; walk a snapshot of ids. Phases never nest.
    auto& ids = S().phaseIds;
    ids.clear();
    for (auto& h : hooks)
        if (h.phase == phase) ids.push_back(h.id);
    // Each id is looked up again just before its call, since an earlier hook may have changed the
    // list. If hook 1 of {1, 2, 3} removes hook 2, then 1 and 3 run; a hook added meanwhile waits
    // for the phase's next run.
    for (size_t i = 0; i < ids.size(); ++i) {
        int id = ids[i];
        auto it = std::find_if(hooks.begin(), hooks.end(), [id](auto& h) { return h.id == id; });
        if (it != hooks.end()) {
            std::shared_ptr<const FrameLoop::Hook> hook = it->hook;
            (*hook)();
        }
    }
}

void RunPosts() {
    std::vector<std::function<void()>> work;
    {
        std::lock_guard lock(S().postMutex);
        // Swapped out under the lock but run outside it, so work that posts again does not
        // deadlock; its post runs next frame.
        work.swap(S().posts);
    }
    for (auto& w : work) w();
}
}  // namespace

int FrameLoop::AddHook(FramePhase phase, Hook hook) {
    int id = S().nextId++;
    S().hooks.push_back({id, phase, std::make_shared<const Hook>(std::move(hook))});
    return id;
}

void FrameLoop::RemoveHook(int id) {
    auto& hooks = S().hooks;
    hooks.erase(std::remove_if(hooks.begin(), hooks.end(), [id](auto& h) { return h.id == id; }),
                hooks.end());
}

void FrameLoop::PostToMainThread(std::function<void()> work) {
    std::lock_guard lock(S().postMutex);
    S().posts.push_back(std::move(work));
}

size_t FrameLoop::PendingPosts() {
    std::lock_guard lock(S().postMutex);
    return S().posts.size();
}

void FrameLoop::RunFrame(double unscaledDelta) {
    Time::BeginFrame(unscaledDelta);
    RunPosts();
    RunHooks(FramePhase::EarlyUpdate);
    ComponentSystem::RunUpdate();
    RunHooks(FramePhase::Update);
    Scheduler::RunDue();
    // After every Update and before LateUpdate, so late hooks and rendering see this frame's
    // tweened values.
    TweenManager::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
    ComponentSystem::RunLateUpdate();
    RunHooks(FramePhase::LateUpdate);
    RunHooks(FramePhase::Render);
    // Follows Render, so objects whose destruction was requested during the updates still exist
    // while the frame is drawn.
    ComponentSystem::FlushDestroyed();
    SceneManager::ProcessPendingLoad();
    Routines::Reap();
    RunHooks(FramePhase::EndOfFrame);
}

void FrameLoop::RequestQuit() {
    S().quitRequested = true;
}
bool FrameLoop::QuitRequested() {
    return S().quitRequested;
}

void FrameLoop::Reset() {
    // The id counter is left alone, so an id kept from before the reset cannot remove a hook added
    // after it.
    S().hooks.clear();
    S().quitRequested = false;
    std::lock_guard lock(S().postMutex);
    S().posts.clear();
}

}  // namespace engine
