/*
 * Gives the engine's mixer a device that plays nothing, so headless sound runs on virtual time;
 * Stop undoes this by resetting the whole AudioSystem.
 */
#include "platform/headless/audio/HeadlessAudio.h"

#include <memory>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "platform/sdl/audio/AudioFileLoader.h"

namespace platform {

void HeadlessAudio::Start() {
    AudioFileLoader::Install();
    engine::AudioSystem::SetDevice(std::make_unique<engine::NullAudioDevice>(
        engine::AudioSystem::GetMixer(), nullptr, "virtual time"));
}

void HeadlessAudio::Stop() {
    engine::AudioSystem::Reset();
}

}  // namespace platform
