#pragma once
// Sound for the SDL host: the sound card when one opens, otherwise the null device on the host's
// clock (CI, Xvfb, a machine with no card), so the game always runs with a working clock.
#include <functional>

namespace platform {

class SdlAudio {
public:
    using NowFunction = std::function<double()>;

    // Installs the WAV/OGG clip loader and the sound device into engine::AudioSystem. `hostNow`
    // returns host time (the base of Time::UnscaledSeconds and input timestamps) from any
    // thread; empty: AudioHostClock::Now, which the host keeps in step with AudioHostClock::Sync.
    // Returns whether a real device opened. Call it after the host has reset the engine.
    static bool Start(NowFunction hostNow = {});
    // Closes the device (before SDL_Quit).
    static void Stop();
};

}  // namespace platform
