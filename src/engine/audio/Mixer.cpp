/*
 * Mixes up to 64 stereo voices and carries control between the main thread and the audio thread.
 * Main-side calls on a voice check its handle against owners_, then queue a command; Render
 * applies the queue at the start of a buffer, sums voices_ and advances rendered_. Answers come
 * back through the atomics in status_, where a voice's serial marks it as started or ended. Play
 * claims a slot, the audio side ends the voice, and Collect drops the clip and frees the slot.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

Mixer::Mixer() = default;

// An ended voice keeps its name until Collect frees the slot; after that the serial check keeps an
// old handle from reaching the slot's next voice.
bool Mixer::Names(VoiceHandle voice) const {
    return voice.slot >= 0 && voice.slot < MAX_VOICES && owners_[voice.slot].busy &&
           owners_[voice.slot].serial == voice.serial;
}

void Mixer::Send(const Command& command) {
    // The queue only fills when no device consumes it for a long time; dropping a volume change
    // then is better than blocking the frame.
    if (!commands_.Push(command))
        Log::Write("audio: command queue full, a sound command was dropped");
}

VoiceHandle Mixer::Play(AudioClipPtr clip, float volume, bool loop) {
    if (!clip || clip->Frames() == 0) return {};
    Collect();
    for (int i = 0; i < MAX_VOICES; ++i) {
        int slot = (nextSlot_ + i) % MAX_VOICES;
        SlotOwner& owner = owners_[slot];
        if (owner.busy) continue;
        nextSlot_ = (slot + 1) % MAX_VOICES;
        uint32_t serial = nextSerial_++;
        // Serial 0 is skipped on wrap-around: started and ended begin at 0, so a voice with that
        // serial would look already over.
        if (nextSerial_ == 0) nextSerial_ = 1;
        Command c{CommandType::Play, slot, serial, clip.get(), volume, loop};
        if (!commands_.Push(c)) {
            Log::Write("audio: command queue full, " + clip->Name() + " not played");
            return {};
        }
        // The slot is claimed only after the push succeeded, so a full queue leaves it free. Until
        // then the clip parameter keeps the command's raw pointer alive.
        owner = SlotOwner{std::move(clip), serial, true, false};
        return {slot, serial};
    }
    Log::Write("audio: all " + std::to_string(MAX_VOICES) + " voices busy, " + clip->Name() +
               " not played");
    return {};
}

void Mixer::Stop(VoiceHandle voice) {
    if (!Names(voice) || owners_[voice.slot].stopRequested) return;
    // Makes IsPlaying false at once, though the slot stays busy until the audio side reports the
    // end and Collect runs.
    owners_[voice.slot].stopRequested = true;
    Send({CommandType::Stop, voice.slot, voice.serial, nullptr, 0, false});
}

void Mixer::SetVolume(VoiceHandle voice, float volume) {
    if (Names(voice)) Send({CommandType::Volume, voice.slot, voice.serial, nullptr, volume, false});
}

void Mixer::SetLoop(VoiceHandle voice, bool loop) {
    if (Names(voice)) Send({CommandType::Loop, voice.slot, voice.serial, nullptr, 0, loop});
}

void Mixer::SetMasterVolume(float volume) {
    Send({CommandType::Master, -1, 0, nullptr, volume, false});
}

void Mixer::StopAll() {
    for (int slot = 0; slot < MAX_VOICES; ++slot)
        if (owners_[slot].busy) Stop({slot, owners_[slot].serial});
}

void Mixer::SetPaused(bool paused) {
    Send({CommandType::Pause, -1, 0, nullptr, 0, paused});
}

bool Mixer::IsPlaying(VoiceHandle voice) const {
    if (!Names(voice) || owners_[voice.slot].stopRequested) return false;
    return status_[voice.slot].ended.load(std::memory_order_acquire) != voice.serial;
}

std::optional<int64_t> Mixer::StartFrame(VoiceHandle voice) const {
    if (!Names(voice)) return std::nullopt;
    const SlotStatus& s = status_[voice.slot];
    if (s.started.load(std::memory_order_acquire) != voice.serial) return std::nullopt;
    return s.startFrame.load(std::memory_order_relaxed);
}

bool Mixer::EndedNaturally(VoiceHandle voice) const {
    // Answers after Collect too: the status keeps the last ended serial until the slot's next
    // voice ends, and slots are reused round-robin, so that is long.
    if (voice.slot < 0 || voice.slot >= MAX_VOICES) return false;
    const SlotStatus& s = status_[voice.slot];
    return s.ended.load(std::memory_order_acquire) == voice.serial &&
           s.endedNaturally.load(std::memory_order_relaxed);
}

void Mixer::Collect() {
    for (int slot = 0; slot < MAX_VOICES; ++slot) {
        SlotOwner& owner = owners_[slot];
        if (owner.busy && status_[slot].ended.load(std::memory_order_acquire) == owner.serial) {
            owner.clip.reset();
            owner.busy = false;
        }
    }
}

int Mixer::BusyVoices() const {
    return static_cast<int>(
        std::count_if(owners_.begin(), owners_.end(), [](const SlotOwner& o) { return o.busy; }));
}

void Mixer::ApplyCommands() {
    Command c;
    while (commands_.Pop(c)) Apply(c);
}

void Mixer::Apply(const Command& c) {
    // Master and Pause carry slot -1, so they must return before the slot indexes voices_. Pause
    // brings its flag in the loop field.
    if (c.type == CommandType::Master) {
        master_ = c.value;
        return;
    }
    if (c.type == CommandType::Pause) {
        ApplyPause(c.loop);
        return;
    }
    Voice& v = voices_[c.slot];
    if (c.type == CommandType::Play) {
        if (v.active)
            EndVoice(v, c.slot, false);  // cannot happen: the main side reuses ended slots
        // No fade-in: a hit sound's attack must stay sharp.
        v = Voice{c.clip, c.serial, 0, c.value, c.value * master_, c.loop, true, false};
        SlotStatus& s = status_[c.slot];
        // Commands run before any frame of this buffer is mixed, so rendered_ is the voice's first
        // frame. It is stored before the release on started, so a main thread that sees the serial
        // also sees this frame.
        s.startFrame.store(rendered_.load(std::memory_order_relaxed), std::memory_order_relaxed);
        s.started.store(c.serial, std::memory_order_release);
        return;
    }
    if (!v.active || v.serial != c.serial) return;  // the voice ended before the command came
    if (c.type == CommandType::Stop)
        v.stopping = true;  // fades out over the next buffer
    else if (c.type == CommandType::Volume)
        v.volume = c.value;
    else if (c.type == CommandType::Loop)
        v.loop = c.loop;
}

void Mixer::ApplyPause(bool paused) {
    // A repeated pause must not move pausedAtFrame_, or the frames already held would drop out of
    // the count.
    if (paused == paused_) return;
    paused_ = paused;
    const int64_t now = rendered_.load(std::memory_order_relaxed);
    if (paused) {
        pausedAtFrame_ = now;
        return;
    }
    for (int slot = 0; slot < MAX_VOICES; ++slot) {
        if (!voices_[slot].active) continue;
        // A voice that began during the pause was held from its start.
        SlotStatus& s = status_[slot];
        const int64_t start = s.startFrame.load(std::memory_order_relaxed);
        // rendered_ keeps counting during a pause. Started at 1000, paused at 5000, resumed at
        // 8000: the start becomes 1000 + 8000 - 5000 = 4000, and elapsed stays 4000 frames.
        // Started at 6000 within that pause, it becomes 8000, so elapsed is 0.
        s.startFrame.store(start + now - std::max(start, pausedAtFrame_),
                           std::memory_order_relaxed);
    }
}

void Mixer::EndVoice(Voice& voice, int slot, bool natural) {
    voice.active = false;
    status_[slot].endedNaturally.store(natural, std::memory_order_relaxed);
    // Must come last: once ended is visible, Collect may drop the clip, so the audio side must not
    // read voice.clip afterwards. The release also publishes endedNaturally.
    status_[slot].ended.store(voice.serial, std::memory_order_release);
}

void Mixer::MixVoice(Voice& voice, int slot, float* out, int frames) {
    // Gain glides from the last buffer's value to the new one across this buffer (and to zero
    // for a stop), so volume changes and stops never click.
    const float target = voice.stopping ? 0.0f : voice.volume * master_;
    // Stopping from gain 1 over 256 frames takes 1/256 off per frame, so the last frame is mixed
    // at 0.
    const float step = (target - voice.gain) / static_cast<float>(frames);
    float gain = voice.gain;
    const int16_t* data = voice.clip->Data();
    const int64_t length = voice.clip->Frames();
    constexpr float SCALE = 1.0f / 32768.0f;
    for (int i = 0; i < frames; ++i) {
        gain += step;
        const int16_t* src = data + voice.position * 2;
        out[i * 2] += static_cast<float>(src[0]) * gain * SCALE;
        out[i * 2 + 1] += static_cast<float>(src[1]) * gain * SCALE;
        if (++voice.position < length) continue;
        if (!voice.loop) {
            EndVoice(voice, slot, true);
            return;
        }
        voice.position = 0;
    }
    voice.gain = target;
    if (voice.stopping) EndVoice(voice, slot, false);
}

void Mixer::Render(float* out, int frames) {
    ApplyCommands();
    std::memset(out, 0, sizeof(float) * static_cast<size_t>(frames) * 2);
    for (int slot = 0; slot < MAX_VOICES; ++slot) {
        Voice& v = voices_[slot];
        if (!v.active) continue;
        if (!paused_)
            MixVoice(v, slot, out, frames);
        else if (v.stopping)
            EndVoice(v, slot, false);  // silent already: no fade to make
    }
    // Overlapping one-shots can sum past full scale; clip rather than wrap on the device.
    for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
    // Paused buffers count too, so the device's frame clock goes on while voices are held.
    rendered_.fetch_add(frames, std::memory_order_release);
}

// nextSerial_ and rendered_ carry on: a handle from before the reset does not match the voices
// started next, and a device made later continues the same frame count.
void Mixer::Reset() {
    commands_.Clear();
    for (int slot = 0; slot < MAX_VOICES; ++slot) {
        voices_[slot] = Voice{};
        owners_[slot] = SlotOwner{};
        status_[slot].started.store(0);
        status_[slot].ended.store(0);
        status_[slot].endedNaturally.store(false);
    }
    master_ = 1;
    paused_ = false;
}

}  // namespace engine
