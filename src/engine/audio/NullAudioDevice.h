#pragma once
// A sound device with no sound: it consumes the mixer's frames as host time passes, so voices
// end, one-shots finish and the playback clock reads exactly that time in frames. Host time is
// the frame loop's unscaled time by default (the headless host's virtual clock); the SDL host
// passes its wall clock when no sound card opens. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"

namespace engine {

class Mixer;

class NullAudioDevice : public AudioDevice, private AudioClock {
public:
    using NowFunction = std::function<double()>;
    // `now`: host time in seconds; empty means Time::UnscaledSeconds. `clockName` says in the
    // device's description what that time is ("virtual time", "the wall clock").
    explicit NullAudioDevice(Mixer& mixer, NowFunction now = {},
                             std::string clockName = "the frame clock");

    std::string Describe() const override;
    int FramesPerBuffer() const override { return BUFFER_FRAMES; }
    AudioClock& Clock() override { return *this; }
    // Renders (and discards) every frame up to the current unscaled time.
    void Pump() override;

private:
    static constexpr int BUFFER_FRAMES = 256;
    double Now() override;
    double FramesAt(double hostTime) override;
    // The frame position due at `hostTime` on the current timeline.
    int64_t FrameDue(double hostTime) const;

    Mixer& mixer_;
    NowFunction now_;
    std::string clockName_;
    std::vector<float> scratch_;
    // Frames and time where the current timeline began; a new host (time back to 0) starts one.
    int64_t anchorFrames_;
    double anchorTime_;
    double lastTime_;
};

}  // namespace engine
