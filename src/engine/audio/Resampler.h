#pragma once
// Sample-rate conversion for clips at load time (never in the audio callback).
#include <cstdint>
#include <vector>

namespace engine {

class Resampler {
public:
    // Converts interleaved `channels`-channel audio from `fromRate` to `toRate` with a windowed
    // sinc filter (low-passed below the lower Nyquist limit, so downsampling does not alias).
    static std::vector<float> Convert(const float* samples, int64_t frames, int channels,
                                      int fromRate, int toRate);
};

}  // namespace engine
