#pragma once
// WAV (PCM 8 to 32 bits, float, ADPCM, A-law and mu-law: whatever SDL reads) to a clip.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace platform {

class WavDecoder {
public:
    // Decodes the bytes of a WAV file; null with `error` set when they are not one SDL can read.
    static std::shared_ptr<engine::AudioClip> Decode(const std::vector<uint8_t>& bytes,
                                                     const std::string& name, std::string& error);
};

}  // namespace platform
