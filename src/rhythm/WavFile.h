#pragma once
// Reads 16-bit PCM WAV files (the songs songgen writes) into audio clips.
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"

namespace rhythm {

struct WavError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WavFile {
public:
    // Decodes a 16-bit PCM WAV (mono or stereo, any rate) from memory; throws WavError.
    static engine::AudioClipPtr Decode(const std::string& bytes, const std::string& name);
    // Reads and decodes a file; throws WavError when it is missing or not such a WAV.
    static engine::AudioClipPtr Load(const std::string& path);
};

}  // namespace rhythm
