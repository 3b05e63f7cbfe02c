#include "platform/sdl/audio/SdlAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"
#include "platform/sdl/audio/AudioFileLoader.h"
#include "platform/sdl/audio/SdlAudioDevice.h"

namespace platform {

bool SdlAudio::Start(NowFunction hostNow) {
    AudioFileLoader::Install();
    if (!hostNow) hostNow = SdlAudioDevice::MonotonicSeconds;
    // Close any device first: two devices must never render the one mixer at once.
    engine::AudioSystem::SetDevice(nullptr);
    engine::Mixer& mixer = engine::AudioSystem::GetMixer();
    if (auto device = SdlAudioDevice::Open(mixer, hostNow)) {
        engine::AudioSystem::SetDevice(std::move(device));
        return true;
    }
    engine::Log::Write("audio: no sound device, playing silently on the null device");
    engine::AudioSystem::SetDevice(std::make_unique<engine::NullAudioDevice>(mixer, hostNow));
    return false;
}

void SdlAudio::Stop() { engine::AudioSystem::Reset(); }

}  // namespace platform
