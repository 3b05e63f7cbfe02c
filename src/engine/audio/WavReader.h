#pragma once
// The one WAV reader: PCM (8, 16, 24 and 32 bits) and float (32 and 64 bits), plain or in the
// extensible layout, any channel count and rate. Reads the file itself, so a clip that already is
// 48 kHz stereo 16-bit (the songs) is read straight into the clip's own buffer with no other copy.
// A plain format parser with no library behind it, so every layer can read sounds.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

class WavReader {
public:
    // The clip of the WAV file at `path`, named `name`; null with `error` set when the file is
    // missing, damaged or in an encoding this reader does not know.
    static std::shared_ptr<AudioClip> Load(const std::string& path, const std::string& name,
                                           std::string& error);
};

}  // namespace engine
