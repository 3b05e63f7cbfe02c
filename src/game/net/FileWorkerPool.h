#pragma once
// A few threads for the file cache's transfers, so file work never holds up a frame. A job's
// outcome comes back to the main thread through the frame loop (at the next frame's start).
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/task/Task.h"

namespace Nembra {

class FileWorkerPool {
public:
    // The cache's pool (two threads, started on first use, living for the whole process).
    static FileWorkerPool& Shared();

    explicit FileWorkerPool(int threads);
    ~FileWorkerPool();

    // Runs `work` on a worker; the task ends on the main thread with its value or its error.
    template <class R>
    engine::Task<R> Run(std::function<R()> work) {
        engine::TaskCompletionSource<R> tcs;
        auto task = tcs.GetTask();
        Submit([work = std::move(work), tcs = std::move(tcs)]() mutable {
            std::exception_ptr error;
            std::optional<R> value;
            try {
                value.emplace(work());
            } catch (...) {
                error = std::current_exception();
            }
            engine::FrameLoop::PostToMainThread(
                [tcs = std::move(tcs), value = std::move(value), error]() mutable {
                    if (error) tcs.TrySetException(error);
                    else tcs.TrySetResult(std::move(*value));
                });
        });
        return task;
    }

    // Queues a job for a worker thread.
    void Submit(std::function<void()> job);

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

}  // namespace Nembra
