#include "engine/core/BackgroundWork.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"

namespace engine {
namespace {
// Two workers: file and decode jobs are few and mostly wait on the disk.
constexpr int kWorkers = 2;

struct State {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::deque<std::function<void()>> jobs;
    size_t pending = 0;
    std::vector<std::thread> workers;
};
State& S() {
    // Never destroyed: workers may still wait on it while the process exits.
    static auto& s = *new State;
    return s;
}

void WorkerLoop() {
    auto& s = S();
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(s.mutex);
            s.wake.wait(lock, [&] { return !s.jobs.empty(); });
            job = std::move(s.jobs.front());
            s.jobs.pop_front();
        }
        job();
        std::lock_guard lock(s.mutex);
        if (--s.pending == 0) s.idle.notify_all();
    }
}
}  // namespace

void BackgroundWork::Run(std::function<void()> work, std::function<void()> done) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (s.workers.empty())
        for (int i = 0; i < kWorkers; ++i) s.workers.emplace_back(WorkerLoop).detach();
    ++s.pending;
    s.jobs.push_back([work = std::move(work), done = std::move(done)]() mutable {
        work();
        // Queued before the count drops, so a host that waited for idle finds `done` queued.
        FrameLoop::PostToMainThread(std::move(done));
    });
    s.wake.notify_one();
}

size_t BackgroundWork::Pending() {
    std::lock_guard lock(S().mutex);
    return S().pending;
}

void BackgroundWork::WaitIdle() {
    std::unique_lock lock(S().mutex);
    S().idle.wait(lock, [] { return S().pending == 0; });
}

}  // namespace engine
