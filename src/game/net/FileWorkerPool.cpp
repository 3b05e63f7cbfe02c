/*
 * Worker threads take jobs in order of arrival from one queue guarded by mutex_. Submit adds a job
 * and wakes one thread; the destructor sets stopping_, wakes them all and joins them.
 */
#include "game/net/FileWorkerPool.h"

namespace Nembra {

FileWorkerPool& FileWorkerPool::Shared() {
    // Never destroyed: jobs may still be queued while the process exits.
    static auto& pool = *new FileWorkerPool(2);
    return pool;
}

FileWorkerPool::FileWorkerPool(int threads) {
    for (int i = 0; i < threads; ++i) threads_.emplace_back([this] { Loop(); });
}

FileWorkerPool::~FileWorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
}

void FileWorkerPool::Submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void FileWorkerPool::Loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Tests the queue and not stopping_, so jobs still queued at shutdown are run before
            // the thread ends.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs with the mutex released, so other threads can queue and take jobs meanwhile.
        job();
    }
}

}  // namespace Nembra
