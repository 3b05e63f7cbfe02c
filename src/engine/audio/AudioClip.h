#pragma once
// A decoded sound: 16-bit PCM, stereo, 48 kHz, whatever the file held. Immutable once made, so the
// mixer's thread can read it while the main thread holds it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioFormat.h"

namespace engine {

class AudioClip {
public:
    // Builds a clip from interleaved float samples (-1..1) of any channel count and rate:
    // mono is doubled, more than two channels fold into left and right, other rates are resampled.
    static std::shared_ptr<AudioClip> FromFloat(std::string name, const float* samples,
                                                int64_t frames, int channels, int sampleRate);
    // Same for 16-bit samples.
    static std::shared_ptr<AudioClip> FromInt16(std::string name, const int16_t* samples,
                                                int64_t frames, int channels, int sampleRate);
    // A clip that already is 48 kHz stereo int16 (generated sounds, tests).
    AudioClip(std::string name, std::vector<int16_t> interleavedStereo);

    const std::string& Name() const { return name_; }
    // Frames (one sample per channel) at 48 kHz.
    int64_t Frames() const { return static_cast<int64_t>(samples_.size()) / AudioFormat::CHANNELS; }
    // Length in seconds.
    double Length() const { return static_cast<double>(Frames()) / AudioFormat::SAMPLE_RATE; }
    // Interleaved left/right samples.
    const int16_t* Data() const { return samples_.data(); }

private:
    std::string name_;
    std::vector<int16_t> samples_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace engine
