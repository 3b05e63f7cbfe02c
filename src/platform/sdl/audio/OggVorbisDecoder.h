#pragma once
// Ogg Vorbis to a clip, through libvorbisfile.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace platform {

class OggVorbisDecoder {
public:
    // Decodes the bytes of an .ogg file; null with `error` set when they are not Ogg Vorbis.
    static std::shared_ptr<engine::AudioClip> Decode(const std::vector<uint8_t>& bytes,
                                                     const std::string& name, std::string& error);
};

}  // namespace platform
