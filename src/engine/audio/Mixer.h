#pragma once
// Sums every playing voice into the device's buffer. Two sides:
//  - the main thread starts, stops and changes voices (commands go through a lock-free queue) and
//    reads their state;
//  - the audio thread calls Render once per device buffer. Render takes no lock and allocates
//    nothing; clips stay alive because the main side holds them until the audio side reports the
//    voice over.
#include <array>
#include <atomic>
#include <cstdint>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/audio/SpscRing.h"
#include "engine/audio/VoiceHandle.h"

namespace engine {

class Mixer {
public:
    static constexpr int MAX_VOICES = 64;

    Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // --- main thread ---
    // Starts `clip` from its first frame; an empty handle (and a log line) when every voice is
    // busy.
    VoiceHandle Play(AudioClipPtr clip, float volume, bool loop);
    // Fades the voice out over the next buffer and ends it. Harmless on an ended voice.
    void Stop(VoiceHandle voice);
    void SetVolume(VoiceHandle voice, float volume);
    void SetLoop(VoiceHandle voice, bool loop);
    // Scales the whole output.
    void SetMasterVolume(float volume);
    // Stops every voice.
    void StopAll();
    // Holds every voice where it is (the output is silent) or lets them go on from the very frame
    // they were held at. A held voice's start frame moves on by the frames it was held, so its
    // elapsed time (device frames since the start) goes on from where it stopped.
    void SetPaused(bool paused);
    // True from Play until the clip ends or Stop is called.
    bool IsPlaying(VoiceHandle voice) const;
    // The device frame at which the voice's first frame was rendered; empty until the audio side
    // has taken the voice up, and for a handle that no longer names a voice.
    std::optional<int64_t> StartFrame(VoiceHandle voice) const;
    // True if the voice played to its end (not stopped).
    bool EndedNaturally(VoiceHandle voice) const;
    // Releases the clips of voices that ended; runs by itself on each Play, call it once a frame.
    void Collect();
    // Voices started and not yet released.
    int BusyVoices() const;

    // --- audio thread ---
    // Writes `frames` stereo frames (interleaved float) into `out`.
    void Render(float* out, int frames);
    // Frames rendered since the mixer was made (readable from any thread).
    int64_t RenderedFrames() const { return rendered_.load(std::memory_order_acquire); }

    // Forgets every voice and command. Only while no audio thread renders.
    void Reset();

private:
    enum class CommandType : uint8_t { Play, Stop, Volume, Loop, Master, Pause };
    struct Command {
        CommandType type;
        int slot;
        uint32_t serial;
        const AudioClip* clip;
        float value;
        bool loop;
    };
    // Written by the audio side, read by the main side.
    struct SlotStatus {
        std::atomic<uint32_t> started{0};
        std::atomic<int64_t> startFrame{0};
        std::atomic<uint32_t> ended{0};
        std::atomic<bool> endedNaturally{false};
    };
    // Owned by the main side.
    struct SlotOwner {
        AudioClipPtr clip;
        uint32_t serial = 0;
        bool busy = false;
        bool stopRequested = false;
    };
    // Owned by the audio side.
    struct Voice {
        const AudioClip* clip = nullptr;
        uint32_t serial = 0;
        int64_t position = 0;
        float volume = 1;
        float gain = 1;  // volume times master as of the end of the last buffer
        bool loop = false;
        bool active = false;
        bool stopping = false;
    };

    bool Names(VoiceHandle voice) const;
    void Send(const Command& command);
    void ApplyCommands();
    void Apply(const Command& command);
    void MixVoice(Voice& voice, int slot, float* out, int frames);
    void EndVoice(Voice& voice, int slot, bool natural);
    void ApplyPause(bool paused);

    SpscRing<Command, 1024> commands_;
    std::array<SlotStatus, MAX_VOICES> status_;
    std::array<SlotOwner, MAX_VOICES> owners_;
    std::array<Voice, MAX_VOICES> voices_;
    uint32_t nextSerial_ = 1;
    int nextSlot_ = 0;           // round-robin, so a handle's slot is reused as late as possible
    float master_ = 1;           // audio side
    bool paused_ = false;        // audio side
    int64_t pausedAtFrame_ = 0;  // audio side: rendered_ when the pause began
    std::atomic<int64_t> rendered_{0};
};

}  // namespace engine
