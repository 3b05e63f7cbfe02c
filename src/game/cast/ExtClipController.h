#pragma once
// Helpers on a clip player: playing a sequence with the loop mode its name calls for, and waiting
// for a clip to reach its last frame.
#include <map>
#include <string>
#include <string_view>

#include "engine/clip/ClipPlayer.h"
#include "engine/task/Task.h"

class ExtClipController {
public:
    // The loop mode of every sequence name that has a fixed one: walks and waits repeat, stops and
    // one-off gestures play once.
    static const std::map<std::string, engine::ClipLoopMode, std::less<>> loopModes;

    // Sets the loop mode from loopModes when `sequence` is listed (otherwise the player's mode
    // stays as it was), then plays `sequence`.
    static void PlayWithAutoLoop(engine::ClipPlayer& self, std::string_view sequence);
    // Completes at the next frame change that lands on the clip's last frame.
    static engine::Task<void> WaitComplete(engine::ClipPlayer& self);
};
