#pragma once
// Where scenes get their sounds: files decoded by the installed loader, kept by path so a sound
// used by many sources is decoded once.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipLoader.h"
#include "engine/task/Task.h"

namespace engine {

class AudioClips {
public:
    // Installs the decoder (the platform does at start-up).
    static void SetLoader(std::shared_ptr<const AudioClipLoader> loader);
    // The clip of the file at `path`, decoded now on the calling thread: for short sounds only.
    // Null (and a log line) when the file is missing, unreadable or no loader is installed.
    static AudioClipPtr Load(const std::string& path);
    // The same, decoded on a worker thread (songs); completes on the frame loop with the clip or
    // null (and a log line).
    static Task<AudioClipPtr> LoadAsync(const std::string& path);
    // Forgets the cached clips (sources keep theirs alive).
    static void Clear();
};

}  // namespace engine
