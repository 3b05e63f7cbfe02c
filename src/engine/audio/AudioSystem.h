#pragma once
// The process's sound: one mixer and the device that plays it. Until a host installs a device,
// a null device on the virtual clock stands in, so headless runs and tests need no set-up.
// Main thread only.
#include <memory>

#include "engine/audio/AudioClock.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"

namespace engine {

class AudioSystem {
public:
    // The mixer every audio source plays through.
    static Mixer& GetMixer();
    // Replaces the device (the old one is closed first). Null: back to the built-in null device.
    // Also hooks the device's per-frame pump into the frame loop, so call it after the host has
    // reset the engine.
    static void SetDevice(std::unique_ptr<AudioDevice> device);
    // The device in use.
    static AudioDevice& Device();
    // The device's playback clock.
    static AudioClock& Clock();
    // Host time now, on the clock's base.
    static double Now();
    // Lets the device catch up and releases finished voices; every mixer call does it first.
    static void Pump();
    // Closes the device, stops and forgets every voice, back to the null device.
    static void Reset();
};

}  // namespace engine
