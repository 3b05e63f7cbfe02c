/*
 * Checks audio playback and loading against a host whose 60 frames a second pass in virtual time.
 * The fixture's host is stepped by hand, so a sound advances by exact frame lengths whatever the
 * machine's speed. Only the asynchronous load depends on real time, because its decoding runs on a
 * separate thread.
 */
#include "platform/headless/audio/HeadlessAudio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"

namespace platform {
namespace {

const std::string FIXTURES = std::string(LUMIVALE_ASSET_DIR) + "/../tests/fixtures/audio/";

class HeadlessAudioTest : public ::testing::Test {
protected:
    void SetUp() override { HeadlessAudio::Start(); }
    // The clip cache is emptied after each test, so a later Load can't be served from an earlier
    // test.
    void TearDown() override {
        HeadlessAudio::Stop();
        engine::AudioClips::Clear();
    }
    engine::HeadlessHost host{1.0 / 60.0};
};

TEST_F(HeadlessAudioTest, AFileSoundPlaysForExactlyItsLengthOfVirtualTime) {
    auto clip = engine::AudioClips::Load(FIXTURES + "tone440_880_44k_stereo.ogg");
    ASSERT_TRUE(clip);
    EXPECT_EQ(engine::AudioClips::Load(FIXTURES + "tone440_880_44k_stereo.ogg"), clip);  // cached
    auto& source = engine::SceneObject::Create("speaker").AddComponent<engine::AudioSource>();
    source.SetClip(clip);
    // Play then starts off zero on the host clock, which shows that Time() counts from Play: 6
    // frames later it must read 6 / 60 = 0.1, not 13 / 60.
    host.StepFrames(7);
    source.Play();
    const double started = host.Now();
    // Each frame consumes the frame's samples; the clock reads virtual time exactly.
    host.StepFrames(6);
    EXPECT_NEAR(source.Time(), 0.1, 1e-9);
    EXPECT_TRUE(host.RunUntil([&] { return !source.IsPlaying(); }, 1.0));
    // 0.25 s is 15 frames; the end is seen only between frames, hence a tolerance of one frame.
    EXPECT_NEAR(host.Now() - started, 0.25, 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(source.Time(), clip->Length());
}

TEST_F(HeadlessAudioTest, ASongLoadsOffTheMainThreadAndCompletesOnTheFrameLoop) {
    auto task = engine::AudioClips::LoadAsync(FIXTURES + "tone440_44k_mono_s16.wav");
    // The decode runs on a real thread: step frames until its completion is posted back.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) {
        host.StepFrame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(task.IsCompleted());
    engine::AudioClipPtr clip = task.GetResult();
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->Length(), 0.1, 0.001);
}

}  // namespace
}  // namespace platform
