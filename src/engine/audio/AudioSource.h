#pragma once
// A sound player on a scene object: one clip that Play starts from the beginning (looping or
// not) and one-shots that overlap it and each other. Disabling or destroying the source stops
// everything it started. Time() is the clip's position read off the device's playback clock: it
// follows the sound the player hears, not the frame, and never runs backwards while the clip plays.
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/VoiceHandle.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
public:
    // The clip Play starts.
    const AudioClipPtr& Clip() const { return clip_; }
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    // 0..1; applies at once to the playing clip.
    float Volume() const { return volume_; }
    void SetVolume(float volume);
    // Whether the clip starts over when it ends; applies at once to the playing clip.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // Starts the clip when the source is enabled.
    bool PlayOnAwake() const { return playOnAwake_; }
    void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Starts the clip from its beginning (a clip already playing restarts).
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    // True while the clip started by Play sounds (one-shots do not count).
    bool IsPlaying() const;
    // Plays `clip` once at `volumeScale` times the source's volume, over whatever plays already.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    // One-shots of this source still sounding.
    int PlayingOneShots() const;

    // Seconds into the clip now: 0 before Play and after Stop, the clip's length once it ended.
    double Time() const;
    // Seconds into the clip at host time `hostTime` (the base of AudioSystem::Now and input
    // timestamps); a looping clip wraps.
    double TimeAt(double hostTime) const;
    // Seconds the clip has played since Play at `hostTime`, counting loops (never wraps).
    double ElapsedAt(double hostTime) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void PruneOneShots() const;

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    bool loop_ = false;
    bool playOnAwake_ = false;
    VoiceHandle voice_;
    AudioClipPtr voiceClip_;  // the clip voice_ plays (SetClip may change clip_ meanwhile)
    mutable std::vector<VoiceHandle> oneShots_;
};

}  // namespace engine
