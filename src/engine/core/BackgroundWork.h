#pragma once
// File and decode work off the main thread: `work` runs on a worker, then `done` runs on the main
// thread at the start of the next frame. The headless host waits for started work before each
// frame, so a load takes no virtual time there and headless runs stay the same on any machine.
// Not for network requests, which may take as long as they like.
#include <cstddef>
#include <functional>

namespace engine {

class BackgroundWork {
public:
    // Starts `work` on a worker thread; `done` follows on the main thread. Safe from the main
    // thread.
    static void Run(std::function<void()> work, std::function<void()> done);
    // Jobs whose work has not finished yet.
    static size_t Pending();
    // Blocks until the work of every started job has finished (its `done` is then queued).
    static void WaitIdle();
};

}  // namespace engine
