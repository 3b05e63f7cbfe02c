#include "engine/core/BackgroundWork.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/FrameLoop.h"

namespace engine {
namespace {
struct State {
    std::mutex mutex;
    std::condition_variable idle;
    size_t pending = 0;
};
State& S() {
    static auto& s = *new State;
    return s;
}
}  // namespace

void BackgroundWork::Run(std::function<void()> work, std::function<void()> done) {
    {
        std::lock_guard lock(S().mutex);
        ++S().pending;
    }
    std::thread([work = std::move(work), done = std::move(done)]() mutable {
        work();
        // Queued before the count drops, so a host that waited for idle finds `done` queued.
        FrameLoop::PostToMainThread(std::move(done));
        std::lock_guard lock(S().mutex);
        if (--S().pending == 0) S().idle.notify_all();
    }).detach();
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
