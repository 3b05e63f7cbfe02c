#pragma once
// The engine's clip loader: decodes a file by its content, whatever its name ends with: WAV through
// the engine's WAV reader, Ogg Vorbis through libvorbisfile.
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
