#include "engine/audio/AudioSystem.h"

#include "engine/audio/NullAudioDevice.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
struct State {
    Mixer mixer;
    std::unique_ptr<AudioDevice> device;
    int hook = 0;
};
// Never destroyed: components torn down at exit still reach the mixer, and a device thread still
// running at exit renders into live memory. Hosts close the device with Reset before SDL_Quit.
State& S() {
    static auto& s = *new State;
    return s;
}

AudioDevice& EnsureDevice() {
    State& s = S();
    if (!s.device) s.device = std::make_unique<NullAudioDevice>(s.mixer);
    return *s.device;
}
}  // namespace

Mixer& AudioSystem::GetMixer() {
    Pump();
    return S().mixer;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    State& s = S();
    s.device.reset();
    s.device = std::move(device);
    // The device says what it opened itself where a player needs to know; the rest is detail.
    if (s.device) Log::Debug("audio: " + s.device->Describe());
    EnsureDevice();
    if (s.hook) FrameLoop::RemoveHook(s.hook);
    s.hook = FrameLoop::AddHook(FramePhase::EarlyUpdate, [] { AudioSystem::Pump(); });
}

AudioDevice& AudioSystem::Device() {
    return EnsureDevice();
}

AudioClock& AudioSystem::Clock() {
    return EnsureDevice().Clock();
}

double AudioSystem::Now() {
    return Clock().Now();
}

void AudioSystem::Pump() {
    EnsureDevice().Pump();
    S().mixer.Collect();
}

void AudioSystem::Reset() {
    State& s = S();
    s.device.reset();
    s.mixer.Reset();
    if (s.hook) FrameLoop::RemoveHook(s.hook);
    s.hook = 0;
}

}  // namespace engine
