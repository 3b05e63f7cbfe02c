/*
 * Chooses loop modes by sequence name and turns a clip's frame events into a task that can be
 * awaited. Both helpers work on the player passed in and keep no state of their own beyond the
 * fixed table.
 */
#include "game/cast/ExtClipController.h"

#include <memory>

using engine::ClipLoopMode;

// The transparent comparator lets a string_view be looked up without building a string.
const std::map<std::string, ClipLoopMode, std::less<>> ExtClipController::loopModes = {
    {"stand_wait", ClipLoopMode::Loop},      {"walk_left", ClipLoopMode::Loop},
    {"walk_right", ClipLoopMode::Loop},      {"walk_front", ClipLoopMode::Loop},
    {"walk_back", ClipLoopMode::Loop},       {"stop_left", ClipLoopMode::Once},
    {"stop_right", ClipLoopMode::Once},      {"stop_back", ClipLoopMode::Once},
    {"stop_front", ClipLoopMode::Once},      {"hand_front", ClipLoopMode::Loop},
    {"hand_walk_front", ClipLoopMode::Loop}, {"hand_walk_left", ClipLoopMode::Loop},
    {"hand_walk_right", ClipLoopMode::Loop}, {"tameiki", ClipLoopMode::Once},
    {"hatena", ClipLoopMode::Once},          {"age", ClipLoopMode::Loop},
    {"get_item", ClipLoopMode::Once},        {"ride_scooter", ClipLoopMode::Once},
    {"ride_sketeboard", ClipLoopMode::Once},
};

void ExtClipController::PlayWithAutoLoop(engine::ClipPlayer& self, std::string_view sequence) {
    // Set before Play, so the sequence starts in its own mode.
    if (auto it = loopModes.find(sequence); it != loopModes.end()) self.loopMode = it->second;
    self.Play(sequence);
}

engine::Task<void> ExtClipController::WaitComplete(engine::ClipPlayer& self) {
    // The listener's id is known just after AddListener returns, so it goes through a shared box
    // that the listener reads later.
    engine::TaskCompletionSource<void> source;
    engine::ClipPlayer* clip = &self;
    // The listener leaves once it has completed the task, so repeated waits do not pile up.
    auto id = std::make_shared<int>(0);
    *id = self.onFrameChanged.AddListener([clip, source, id](int frame) mutable {
        // Frames count from 0: a clip of 10 frames completes the task on frame 9.
        if (frame + 1 != clip->FrameCount()) return;
        source.TrySetResult();
        clip->onFrameChanged.RemoveListener(*id);
    });
    return source.GetTask();
}
