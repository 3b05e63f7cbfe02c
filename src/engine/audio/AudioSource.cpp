/*
 * Plays one main clip and any number of overlapping one-shots through the shared mixer, keeping
 * only voice handles and clip references here. The mixer is reached through AudioSystem::GetMixer,
 * which pumps the device first, so voice state is current when it is read. Play sets voice_ and
 * voiceClip_ as a pair, the time queries read that pair against the playback clock, and Stop
 * clears both.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSystem.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    AudioSystem::GetMixer().SetVolume(voice_, volume_);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    AudioSystem::GetMixer().SetLoop(voice_, loop_);
}

void AudioSource::Play() {
    Mixer& mixer = AudioSystem::GetMixer();
    mixer.Stop(voice_);
    voiceClip_ = clip_;
    voice_ = mixer.Play(clip_, volume_, loop_);
}

void AudioSource::Stop() {
    Mixer& mixer = AudioSystem::GetMixer();
    mixer.Stop(voice_);
    voice_ = {};
    voiceClip_.reset();
    for (VoiceHandle v : oneShots_) mixer.Stop(v);
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    return AudioSystem::GetMixer().IsPlaying(voice_);
}

// The product is fixed when the shot starts, because SetVolume reaches only voice_: volume 0.5 at
// scale 0.5 stays 0.25.
void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    PruneOneShots();
    VoiceHandle v = AudioSystem::GetMixer().Play(std::move(clip), volume_ * volumeScale, false);
    if (v) oneShots_.push_back(v);
}

int AudioSource::PlayingOneShots() const {
    PruneOneShots();
    return static_cast<int>(oneShots_.size());
}

void AudioSource::PruneOneShots() const {
    Mixer& mixer = AudioSystem::GetMixer();
    std::erase_if(oneShots_, [&](VoiceHandle v) { return !mixer.IsPlaying(v); });
}

double AudioSource::ElapsedAt(double hostTime) const {
    Mixer& mixer = AudioSystem::GetMixer();
    if (!voice_ || !voiceClip_) return 0;
    if (!mixer.IsPlaying(voice_)) return mixer.EndedNaturally(voice_) ? voiceClip_->Length() : 0;
    auto start = mixer.StartFrame(voice_);
    if (!start) return 0;  // the device has not taken the voice up yet: it starts at 0
    // At 48000 frames a second, a voice started at frame 96000 and read at frame 120000 gives
    // 24000 / 48000 = 0.5 s. A hostTime before the start gives a negative count, hence the clamp
    // to 0.
    double frames = AudioSystem::Clock().FramesAt(hostTime) - static_cast<double>(*start);
    return std::max(0.0, frames / AudioFormat::SAMPLE_RATE);
}

double AudioSource::TimeAt(double hostTime) const {
    double elapsed = ElapsedAt(hostTime);
    if (!voiceClip_) return 0;
    double length = voiceClip_->Length();
    // Only a voice that still plays wraps: 5 s into a looping 2 s clip gives 1.
    if (!loop_ || !IsPlaying()) return std::min(elapsed, length);
    return std::fmod(elapsed, length);
}

double AudioSource::Time() const {
    return TimeAt(AudioSystem::Now());
}

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

}  // namespace engine
