#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// A clip whose every sample (both channels) is `value`.
AudioClipPtr Constant(int frames, int16_t value) {
    return std::make_shared<AudioClip>("constant", std::vector<int16_t>(frames * 2, value));
}

// A clip whose frame i holds i on the left and -i on the right.
AudioClipPtr Ramp(int frames) {
    std::vector<int16_t> s;
    for (int i = 0; i < frames; ++i) {
        s.push_back(static_cast<int16_t>(i));
        s.push_back(static_cast<int16_t>(-i));
    }
    return std::make_shared<AudioClip>("ramp", std::move(s));
}

std::vector<float> Render(Mixer& mixer, int frames) {
    std::vector<float> out(frames * 2, 99.0f);
    mixer.Render(out.data(), frames);
    return out;
}

constexpr float UNIT = 1.0f / 32768.0f;

TEST(MixerTest, OneShotsOverlapAndSum) {
    Mixer mixer;
    auto clip = Constant(100, 4000);
    VoiceHandle first = mixer.Play(clip, 1.0f, false);
    Render(mixer, 60);
    VoiceHandle second = mixer.Play(clip, 0.5f, false);
    auto out = Render(mixer, 60);
    // Frames 60..99 of the first overlap frames 0..39 of the second; then the second plays alone.
    EXPECT_FLOAT_EQ(out[0], 6000 * UNIT);
    EXPECT_FLOAT_EQ(out[39 * 2 + 1], 6000 * UNIT);
    EXPECT_FLOAT_EQ(out[40 * 2], 2000 * UNIT);
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_TRUE(mixer.EndedNaturally(first));
    EXPECT_TRUE(mixer.IsPlaying(second));
    out = Render(mixer, 60);
    EXPECT_FLOAT_EQ(out[39 * 2], 2000 * UNIT);
    EXPECT_FLOAT_EQ(out[40 * 2], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(second));
}

TEST(MixerTest, LoopingVoiceWrapsWithoutAGap) {
    Mixer mixer;
    VoiceHandle v = mixer.Play(Ramp(100), 1.0f, true);
    auto out = Render(mixer, 250);
    EXPECT_FLOAT_EQ(out[99 * 2], 99 * UNIT);
    EXPECT_FLOAT_EQ(out[100 * 2], 0.0f);
    EXPECT_FLOAT_EQ(out[149 * 2 + 1], -49 * UNIT);
    EXPECT_FLOAT_EQ(out[249 * 2], 49 * UNIT);
    EXPECT_TRUE(mixer.IsPlaying(v));
    // Turning the loop off lets the current pass finish, then the voice ends.
    mixer.SetLoop(v, false);
    out = Render(mixer, 100);
    EXPECT_FLOAT_EQ(out[49 * 2], 99 * UNIT);
    EXPECT_FLOAT_EQ(out[50 * 2], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(v));
}

TEST(MixerTest, StopFadesOutOverOneBufferAndReadsStoppedAtOnce) {
    Mixer mixer;
    VoiceHandle v = mixer.Play(Constant(1000, 1000), 1.0f, false);
    Render(mixer, 10);
    mixer.Stop(v);
    EXPECT_FALSE(mixer.IsPlaying(v));
    // A cut to silence would click; the gain glides down across the buffer instead.
    auto out = Render(mixer, 100);
    EXPECT_NEAR(out[0], 990 * UNIT, 1e-6);
    EXPECT_LT(out[50 * 2], out[0]);
    EXPECT_NEAR(out[99 * 2], 0.0f, 1e-6);
    out = Render(mixer, 10);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FALSE(mixer.EndedNaturally(v));
    mixer.Collect();
    EXPECT_EQ(mixer.BusyVoices(), 0);
    mixer.Stop(v);  // a stale handle is harmless
}

TEST(MixerTest, VolumeAndMasterGlideToTheirNewValueAndTheSumClips) {
    Mixer mixer;
    VoiceHandle v = mixer.Play(Constant(1000, 20000), 1.0f, false);
    mixer.Play(Constant(1000, 20000), 1.0f, false);
    auto out = Render(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 1.0f);  // 40000 would wrap a 16-bit device; it clips at full scale
    mixer.SetVolume(v, 0.25f);
    mixer.SetMasterVolume(0.5f);
    out = Render(mixer, 100);
    EXPECT_GT(out[0], out[99 * 2]);
    EXPECT_NEAR(out[99 * 2], (5000 + 20000) * 0.5f * UNIT, 1e-6);
    out = Render(mixer, 1);
    EXPECT_NEAR(out[0], (5000 + 20000) * 0.5f * UNIT, 1e-6);
}

TEST(MixerTest, StartFrameIsTheBufferTheVoiceBeganIn) {
    Mixer mixer;
    Render(mixer, 256);
    VoiceHandle v = mixer.Play(Constant(10000, 1), 1.0f, false);
    EXPECT_FALSE(mixer.StartFrame(v).has_value());
    EXPECT_TRUE(mixer.IsPlaying(v));  // playing from Play on, before the audio side takes it up
    Render(mixer, 256);
    ASSERT_TRUE(mixer.StartFrame(v).has_value());
    EXPECT_EQ(*mixer.StartFrame(v), 256);
    EXPECT_EQ(mixer.RenderedFrames(), 512);
}

TEST(MixerTest, RefusesAVoiceWhenAllAreBusyAndRecoversAfterCollect) {
    Mixer mixer;
    Log::StartCapture();
    auto clip = Constant(10, 1);
    for (int i = 0; i < Mixer::MAX_VOICES; ++i) ASSERT_TRUE(mixer.Play(clip, 1.0f, false));
    EXPECT_FALSE(mixer.Play(clip, 1.0f, false));
    EXPECT_TRUE(Log::Contains("voices busy"));
    Log::StopCapture();
    Render(mixer, 10);  // every voice ends
    EXPECT_TRUE(mixer.Play(clip, 1.0f, false));
    EXPECT_EQ(mixer.BusyVoices(), 1);
}

TEST(MixerTest, AStaleHandleNeverControlsTheVoiceThatReusedItsSlot) {
    Mixer mixer;
    auto clip = Constant(10, 100);
    VoiceHandle old = mixer.Play(clip, 1.0f, false);
    Render(mixer, 10);
    mixer.Collect();
    std::vector<VoiceHandle> fresh;
    for (int i = 0; i < Mixer::MAX_VOICES; ++i)
        fresh.push_back(mixer.Play(Constant(1000, 100), 1.0f, false));
    mixer.Stop(old);
    mixer.SetVolume(old, 0.0f);
    Render(mixer, 1);
    for (VoiceHandle h : fresh) EXPECT_TRUE(mixer.IsPlaying(h));
    EXPECT_FALSE(mixer.IsPlaying(old));
}

TEST(MixerTest, APausedVoiceGoesOnFromTheFrameItWasHeldAt) {
    Mixer mixer;
    VoiceHandle voice = mixer.Play(Ramp(1000), 1.0f, false);
    Render(mixer, 100);  // frames 0..99 played
    const int64_t start = *mixer.StartFrame(voice);
    mixer.SetPaused(true);
    for (int i = 0; i < 5; ++i) {
        auto silent = Render(mixer, 64);
        for (float v : silent) EXPECT_EQ(v, 0.0f);
    }
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // A voice started during the pause is held from its first frame.
    VoiceHandle late = mixer.Play(Ramp(1000), 1.0f, false);
    Render(mixer, 40);
    mixer.SetPaused(false);
    auto out = Render(mixer, 10);
    // The ramp goes on at frame 100 (the other voice adds its frames from 0 up).
    for (int i = 0; i < 10; ++i)
        EXPECT_FLOAT_EQ(out[i * 2], static_cast<float>(100 + i + i) * UNIT);
    // Elapsed frames (rendered less the start) count only the frames actually played.
    EXPECT_EQ(mixer.RenderedFrames() - *mixer.StartFrame(voice), 110);
    EXPECT_EQ(mixer.RenderedFrames() - *mixer.StartFrame(late), 10);
    EXPECT_EQ(*mixer.StartFrame(voice), start + 5 * 64 + 40);
}

TEST(MixerTest, AVoiceStoppedDuringAPauseEndsWithoutASound) {
    Mixer mixer;
    VoiceHandle voice = mixer.Play(Constant(1000, 4000), 1.0f, false);
    Render(mixer, 10);
    mixer.SetPaused(true);
    Render(mixer, 10);
    mixer.Stop(voice);
    Render(mixer, 10);
    mixer.SetPaused(false);
    for (float v : Render(mixer, 10)) EXPECT_EQ(v, 0.0f);
    mixer.Collect();
    EXPECT_EQ(mixer.BusyVoices(), 0);
}

}  // namespace
}  // namespace engine
