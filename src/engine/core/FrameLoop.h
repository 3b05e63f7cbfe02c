#pragma once
// One frame of the game, in fixed phases:
//   EarlyUpdate hooks (input, network polls, main-thread posts)
//   Start + Update of components, Update hooks
//   Tasks and scripted sequences whose waits are over resume (ResumeTasks)
//   Tweens advance
//   LateUpdate of components, LateUpdate hooks
//   Render hooks
//   End of frame: deferred destruction, scene loads, EndOfFrame hooks
#include <cstddef>
#include <functional>

namespace engine {

enum class FramePhase { EarlyUpdate, Update, LateUpdate, Render, EndOfFrame };

class FrameLoop {
public:
    using Hook = std::function<void()>;

    // Runs `hook` in `phase` of every frame until removed; returns its id.
    static int AddHook(FramePhase phase, Hook hook);
    static void RemoveHook(int id);

    // Queues `work` to run on the main thread at the next EarlyUpdate. Safe from any thread.
    static void PostToMainThread(std::function<void()> work);
    // How many posts wait for the next EarlyUpdate. Safe from any thread.
    static size_t PendingPosts();

    // Runs one frame that lasted `unscaledDelta` seconds.
    static void RunFrame(double unscaledDelta);

    // Asks the host to stop after the current frame (a scene that has finished its job).
    static void RequestQuit();
    static bool QuitRequested();

    // Forgets every hook, pending post and quit request.
    static void Reset();
};

}  // namespace engine
