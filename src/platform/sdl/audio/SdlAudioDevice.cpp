#include "platform/sdl/audio/SdlAudioDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Log.h"
#include "platform/sdl/audio/AlsaErrorLog.h"
#include "platform/sdl/audio/AudioHostClock.h"

namespace platform {

SdlAudioDevice::SdlAudioDevice(engine::Mixer& mixer, NowFunction hostNow)
    : mixer_(mixer),
      now_(hostNow ? std::move(hostNow) : NowFunction(AudioHostClock::Now)),
      clock_(now_, engine::AudioFormat::SAMPLE_RATE) {}

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(engine::Mixer& mixer, NowFunction hostNow) {
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice(mixer, std::move(hostNow)));
    AlsaErrorLog::Install();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            engine::Log::Debug(std::string("audio: SDL audio unavailable: ") + SDL_GetError());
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
    // SDL converts rate, format and channels for us, but the period is the device's own: re-blocked
    // into smaller callbacks it would arrive in bursts and hide where the device really is.
    device->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (device->device_ == 0) {
        engine::Log::Debug(std::string("audio: cannot open a sound device: ") + SDL_GetError());
        return nullptr;  // the destructor releases the subsystem
    }
    device->framesPerBuffer_ = got.samples;
    device->clock_.SetPeriod(got.samples);
    const char* driver = SDL_GetCurrentAudioDriver();
    device->description_ = std::string("SDL audio driver ") + (driver ? driver : "?") + ", " +
                           std::to_string(got.freq) + " Hz, " + std::to_string(got.channels) +
                           " channels, " + std::to_string(got.samples) + " frames per buffer (" +
                           std::to_string(got.samples * 1000 / engine::AudioFormat::SAMPLE_RATE) +
                           " ms)";
    engine::Log::Write("audio: " + device->description_);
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
    // A device period may exceed the mixer's largest block.
    auto* out = reinterpret_cast<float*>(stream);
    for (int done = 0; done < frames;) {
        const int n = std::min(frames - done, engine::AudioFormat::MAX_BUFFER_FRAMES);
        device->mixer_.Render(out + static_cast<ptrdiff_t>(done) * engine::AudioFormat::CHANNELS,
                              n);
        done += n;
    }
}

}  // namespace platform
