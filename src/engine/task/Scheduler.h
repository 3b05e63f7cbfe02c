#pragma once
// Resumes waiting coroutines and callbacks from the frame loop. A wait registered in frame N
// resumes in frame N+1 at the earliest. Timers sit in heaps ordered by due time, so thousands of
// waiting sequences cost nothing per frame until they are due; only condition waits are polled.
#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

enum class TimeKind { Scaled, Unscaled };

class Scheduler {
public:
    using Id = uint64_t;  // 0 is never a valid id
    using Resume = std::function<void()>;

    // Resumes `h` (or calls `fn`) once game time of `kind` reaches `due` seconds.
    static Id At(double due, TimeKind kind, std::coroutine_handle<> h);
    static Id At(double due, TimeKind kind, Resume fn);
    // Resumes at the next frame.
    static Id NextFrame(std::coroutine_handle<> h);
    static Id NextFrame(Resume fn);
    // Tests `done` once per frame from the next frame on; resumes when it holds.
    static Id Poll(std::function<bool()> done, std::coroutine_handle<> h);
    static Id Poll(std::function<bool()> done, Resume fn);
    // Forgets a wait that has not resumed yet; unknown or finished ids are ignored.
    static void Cancel(Id id);
    static bool IsPending(Id id);

    // Frame loop: resumes everything that is due now.
    static void RunDue();
    // Number of waits not yet resumed.
    static size_t PendingCount();
    // Forgets every wait without resuming it.
    static void Reset();
};

}  // namespace engine
