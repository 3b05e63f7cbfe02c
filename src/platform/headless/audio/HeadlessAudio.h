#pragma once
// Sound for the headless host: the WAV/OGG clip loader and the null device on the virtual clock.
// The engine already falls back to that device when none is installed; Start makes it explicit
// and hooks it into the frame loop, so frames are consumed frame by frame.
namespace platform {

class HeadlessAudio {
public:
    // Installs the loader and the null device into engine::AudioSystem. Call it after the
    // HeadlessHost is made (the host's reset clears frame-loop hooks).
    static void Start();
    // Stops every sound and removes the device.
    static void Stop();
};

}  // namespace platform
