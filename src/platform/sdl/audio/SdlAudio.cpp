/*
 * Brings sound up in order: clip loader, clock, then output device, with a silent device on the
 * same clock when none opens. Stop unhooks the clock and resets the audio system.
 */
#include "platform/sdl/audio/SdlAudio.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "platform/sdl/audio/AudioFileLoader.h"
#include "platform/sdl/audio/AudioHostClock.h"
#include "platform/sdl/audio/SdlAudioDevice.h"

namespace platform {
namespace {
int gSyncHook = 0;
}

bool SdlAudio::Start(NowFunction hostNow) {
    AudioFileLoader::Install();
    if (!hostNow) {
        hostNow = AudioHostClock::Now;
        // Sets the offset at once, so the device has a usable clock before the first hooked frame.
        AudioHostClock::SyncToFrame();
        // Drops the hook of an earlier Start, so repeated calls do not stack them.
        engine::FrameLoop::RemoveHook(gSyncHook);
        gSyncHook = engine::FrameLoop::AddHook(engine::FramePhase::EarlyUpdate,
                                               AudioHostClock::SyncToFrame);
    }
    // Close any device first: two devices must never render the one mixer at once.
    engine::AudioSystem::SetDevice(nullptr);
    engine::Mixer& mixer = engine::AudioSystem::GetMixer();
    // The clock is copied, not moved, because the fallback below still needs it.
    if (auto device = SdlAudioDevice::Open(mixer, hostNow)) {
        engine::AudioSystem::SetDevice(std::move(device));
        return true;
    }
    engine::Log::Write("audio: no sound device; playing silently");
    engine::AudioSystem::SetDevice(
        std::make_unique<engine::NullAudioDevice>(mixer, hostNow, "the wall clock"));
    return false;
}

void SdlAudio::Stop() {
    engine::FrameLoop::RemoveHook(gSyncHook);
    gSyncHook = 0;
    engine::AudioSystem::Reset();
}

}  // namespace platform
