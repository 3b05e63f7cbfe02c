/*
 * Brings interleaved PCM of differing layouts and rates to the one format a clip holds. Float
 * input is folded to two channels, resampled if its rate differs, then rounded to int16. Int16
 * input already in that format is copied straight in; the rest becomes float and takes the same
 * path.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Resampler.h"

namespace engine {
namespace {
int16_t ToInt16(float v) {
    float scaled = std::nearbyint(v * 32767.0f);
    // Folded channels can sum past full scale: 2.0 scales to 65534 and is held at 32767. The clamp
    // must come before the cast, which is undefined for values out of range.
    return static_cast<int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// Left and right from any layout: mono doubles; extra channels (centre, surround) fold in at half
// weight so nothing the file holds goes silent.
void FoldToStereo(const float* frame, int channels, float& left, float& right) {
    if (channels == 1) {
        left = right = frame[0];
        return;
    }
    left = frame[0];
    right = frame[1];
    for (int c = 2; c < channels; ++c) {
        left += 0.5f * frame[c];
        right += 0.5f * frame[c];
    }
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> interleavedStereo)
    : name_(std::move(name)), samples_(std::move(interleavedStereo)) {
    // An odd count ends in half a frame; 5 samples become 2 whole frames.
    if (samples_.size() % 2) samples_.pop_back();
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, const float* samples,
                                                int64_t frames, int channels, int sampleRate) {
    if (channels < 1 || sampleRate <= 0 || frames < 0) return nullptr;
    std::vector<float> stereo(static_cast<size_t>(frames) * 2);
    for (int64_t i = 0; i < frames; ++i)
        FoldToStereo(samples + i * channels, channels, stereo[i * 2], stereo[i * 2 + 1]);
    if (sampleRate != AudioFormat::SAMPLE_RATE)
        stereo = Resampler::Convert(stereo.data(), frames, 2, sampleRate, AudioFormat::SAMPLE_RATE);
    std::vector<int16_t> pcm(stereo.size());
    std::transform(stereo.begin(), stereo.end(), pcm.begin(), ToInt16);
    return std::make_shared<AudioClip>(std::move(name), std::move(pcm));
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const int16_t* samples,
                                                int64_t frames, int channels, int sampleRate) {
    if (channels == 2 && sampleRate == AudioFormat::SAMPLE_RATE && frames >= 0)
        return std::make_shared<AudioClip>(std::move(name),
                                           std::vector<int16_t>(samples, samples + frames * 2));
    // A rate of zero or less is left to FromFloat, which returns null for it.
    if (channels < 1 || frames < 0) return nullptr;
    std::vector<float> f(static_cast<size_t>(frames) * channels);
    // Divides by 32768 but ToInt16 multiplies by 32767, so without resampling -32768 comes back as
    // -32767.
    for (size_t i = 0; i < f.size(); ++i) f[i] = samples[i] / 32768.0f;
    return FromFloat(std::move(name), f.data(), frames, channels, sampleRate);
}

}  // namespace engine
