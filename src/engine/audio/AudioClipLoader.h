#pragma once
// Turns a sound file into a clip. The engine reads WAV itself (WavReader); the platform layer
// installs the loader that also knows compressed formats (OGG) through AudioClips::SetLoader.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioClipLoader {
public:
    virtual ~AudioClipLoader() = default;
    // Decodes the file at `path`; null with `error` set when it cannot. May run on any thread.
    virtual std::shared_ptr<AudioClip> Load(const std::string& path, std::string& error) const = 0;
};

}  // namespace engine
