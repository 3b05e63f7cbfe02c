#include "platform/sdl/audio/SdlAudioDevice.h"

#include <SDL.h>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Log.h"
#include "platform/sdl/audio/AudioHostClock.h"

namespace platform {

SdlAudioDevice::SdlAudioDevice(engine::Mixer& mixer, NowFunction hostNow)
    : mixer_(mixer),
      now_(hostNow ? std::move(hostNow) : NowFunction(AudioHostClock::Now)),
      clock_(now_, engine::AudioFormat::SAMPLE_RATE) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(engine::Mixer& mixer, NowFunction hostNow) {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer, std::move(hostNow)));
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::Write(std::string("audio: SDL audio unavailable: ") + SDL_GetError());
            return nullptr;
        }
        device->ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = engine::AudioFormat::SAMPLE_RATE;
    want.format = AUDIO_F32SYS;
    want.channels = engine::AudioFormat::CHANNELS;
    want.samples = BUFFER_FRAMES;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = device.get();
    SDL_AudioSpec got{};
    // No changes allowed: SDL converts and re-blocks for us if the hardware differs, so the
    // callback always sees 48 kHz stereo float in 256-frame buffers.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, 0);
    if (device->device_ == 0) {
        engine::Log::Write(std::string("audio: cannot open a sound device: ") + SDL_GetError());
        return nullptr;  // the destructor releases the subsystem
    }
    device->framesPerBuffer_ = got.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->description_ = std::string("SDL audio driver ") + (driver ? driver : "?") + ", " +
                           std::to_string(got.freq) + " Hz, " + std::to_string(got.channels) +
                           " channels, " + std::to_string(got.samples) + " frames per buffer";
    if (got.samples > BUFFER_FRAMES)
        engine::Log::Write("audio: device gave " + std::to_string(got.samples) +
                           " frames per buffer, more than the " + std::to_string(BUFFER_FRAMES) +
                           " asked for");
    SDL_PauseAudioDevice(device->device_, 0);
    return device;
}

SdlAudioDevice::~SdlAudioDevice() {
    if (device_) SDL_CloseAudioDevice(device_);  // waits for a running callback to return
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioDevice::Callback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<SdlAudioDevice*>(self);
    const int frames = length / static_cast<int>(sizeof(float) * engine::AudioFormat::CHANNELS);
    // At this wake-up the card has consumed every frame rendered so far (plus a constant latency
    // that the audio offset setting absorbs).
    device->clock_.OnDeviceProgress(device->now_(), device->mixer_.RenderedFrames());
    device->mixer_.Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform
