#pragma once
// The sound card through SDL2: 48 kHz stereo float, asking for 256-frame buffers (a 5.3 ms period;
// SDL's default of 4096 frames would be 85 ms, far too late to play to) and taking the period the
// device really has, which the clock is told and the log shows. The audio thread renders the mixer
// and reports its progress to the smoothed playback clock.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SmoothedPlaybackClock.h"

namespace platform {

class SdlAudioDevice : public engine::AudioDevice {
public:
    using NowFunction = std::function<double()>;
    static constexpr int BUFFER_FRAMES = 256;

    // Opens the default output and starts it playing `mixer`; `hostNow` is the host's clock (it
    // runs on the audio thread: it must be thread-safe and cheap). Null (and a log line) when no
    // device opens.
    static std::unique_ptr<SdlAudioDevice> Open(engine::Mixer& mixer, NowFunction hostNow);
    ~SdlAudioDevice() override;

    std::string Describe() const override { return description_; }
    int FramesPerBuffer() const override { return framesPerBuffer_; }
    engine::AudioClock& Clock() override { return clock_; }

private:
    SdlAudioDevice(engine::Mixer& mixer, NowFunction hostNow);
    static void Callback(void* self, uint8_t* stream, int length);

    engine::Mixer& mixer_;
    NowFunction now_;
    engine::SmoothedPlaybackClock clock_;
    uint32_t device_ = 0;
    int framesPerBuffer_ = BUFFER_FRAMES;
    std::string description_;
    bool ownsSubsystem_ = false;
};

}  // namespace platform
