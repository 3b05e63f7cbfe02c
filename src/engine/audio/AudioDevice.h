#pragma once
// What the mixer plays into. A backend (SDL, the null device, a test double) renders the mixer at
// its own pace and reports its progress through its clock.
#include <string>

#include "engine/audio/AudioClock.h"

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // For log lines: the driver and format actually obtained.
    virtual std::string Describe() const = 0;
    // Frames per device buffer.
    virtual int FramesPerBuffer() const = 0;
    // The device's playback clock.
    virtual AudioClock& Clock() = 0;
    // Main thread, before every mixer command and clock query and once per frame: a device with
    // no thread of its own consumes frames here. Devices with a thread do nothing.
    virtual void Pump() {}
};

}  // namespace engine
