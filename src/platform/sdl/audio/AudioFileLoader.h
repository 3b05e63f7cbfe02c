#pragma once
// The engine's clip loader: reads a file and decodes it by its content (WAV or Ogg Vorbis),
// whatever its name ends with.
#include "engine/audio/AudioClipLoader.h"

namespace platform {

class AudioFileLoader : public engine::AudioClipLoader {
public:
    std::shared_ptr<engine::AudioClip> Load(const std::string& path,
                                            std::string& error) const override;
    // Installs this loader into engine::AudioClips.
    static void Install();
};

}  // namespace platform
