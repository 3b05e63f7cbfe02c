#pragma once
// The one format every clip and the mixer use: 48 kHz, two interleaved channels.
namespace engine {

struct AudioFormat {
    static constexpr int SAMPLE_RATE = 48000;
    static constexpr int CHANNELS = 2;
    // The largest device buffer the mixer is built for (a device may ask for less).
    static constexpr int MAX_BUFFER_FRAMES = 4096;
};

}  // namespace engine
