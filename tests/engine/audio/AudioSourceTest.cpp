/*
 * Moves time by hand and checks that a source's song time, looping, one-shots and stopping follow
 * it; silent clips do, since only timing and playing state are read. The fixture resets the audio
 * system around each test, and the host's steps carry time forward. The jitter test instead
 * installs a device whose clock reads a local variable, and a simulated card renders the mixer and
 * reports progress to that clock. There the card must be run up to the current time before the
 * song time is read.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/JitteredDeviceDouble.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

AudioClipPtr Silence(double seconds) {
    auto frames = static_cast<size_t>(seconds * AudioFormat::SAMPLE_RATE);
    return std::make_shared<AudioClip>("silence", std::vector<int16_t>(frames * 2, 0));
}

// The host is built before SetUp and destroyed after TearDown, so both resets run while it exists.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override { AudioSystem::Reset(); }
    void TearDown() override { AudioSystem::Reset(); }

    AudioSource& MakeSource(AudioClipPtr clip) {
        auto& source = SceneObject::Create("speaker").AddComponent<AudioSource>();
        source.SetClip(std::move(clip));
        return source;
    }

    HeadlessHost host{1.0 / 60.0};
};

TEST_F(AudioSourceTest, TimeFollowsTheVirtualClockExactlyFromPlay) {
    AudioSource& source = MakeSource(Silence(2.0));
    // Starting one second in keeps song time and host time apart: host time 1.2371 must read as
    // 0.2371.
    host.AdvanceSeconds(1.0);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
    host.StepFrames(30);
    EXPECT_NEAR(source.Time(), 0.5, 1e-9);
    // An input stamped between two frames converts to its own song time, not the frame's.
    EXPECT_NEAR(source.TimeAt(1.0 + 0.2371), 0.2371, 1e-9);
    // This reaches 1.99 s of a 2 s clip, still playing; the next 0.02 s passes the end, where the
    // time holds at the clip's length.
    host.AdvanceSeconds(1.49);
    EXPECT_TRUE(source.IsPlaying());
    host.AdvanceSeconds(0.02);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 2.0);
}

TEST_F(AudioSourceTest, PlayRestartsAndStopResets) {
    AudioSource& source = MakeSource(Silence(5.0));
    source.Play();
    host.AdvanceSeconds(1.0);
    source.Play();
    host.AdvanceSeconds(0.25);
    EXPECT_NEAR(source.Time(), 0.25, 1e-9);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Time(), 0.0);
    host.StepFrame();  // the device takes the stop up, then the voice is released
    EXPECT_EQ(AudioSystem::GetMixer().BusyVoices(), 0);
}

TEST_F(AudioSourceTest, LoopingClipWrapsAndKeepsPlaying) {
    AudioSource& source = MakeSource(Silence(1.0));
    source.SetLoop(true);
    source.Play();
    // Two whole passes and half of a third: Time wraps to 0.5 while ElapsedAt goes on counting to
    // 2.5.
    host.AdvanceSeconds(2.5);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_NEAR(source.Time(), 0.5, 1e-9);
    EXPECT_NEAR(source.ElapsedAt(AudioSystem::Now()), 2.5, 1e-9);
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndEachOther) {
    AudioSource& source = MakeSource(Silence(3.0));
    source.Play();
    source.PlayOneShot(Silence(0.5));
    // The first one-shot spans 0 to 0.5 s and the second 0.25 to 0.75 s, so both sound now, one is
    // left at 0.55 and none at 0.85.
    host.AdvanceSeconds(0.25);
    source.PlayOneShot(Silence(0.5));
    EXPECT_EQ(source.PlayingOneShots(), 2);
    EXPECT_TRUE(source.IsPlaying());
    host.AdvanceSeconds(0.3);
    EXPECT_EQ(source.PlayingOneShots(), 1);
    host.AdvanceSeconds(0.3);
    EXPECT_EQ(source.PlayingOneShots(), 0);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStopsItsSounds) {
    AudioSource& first = MakeSource(Silence(3.0));
    first.Play();
    first.PlayOneShot(Silence(3.0));
    first.Owner().SetActive(false);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_EQ(first.PlayingOneShots(), 0);

    AudioSource& second = MakeSource(Silence(3.0));
    second.Play();
    SceneObject::Destroy(&second.Owner());
    // The busy count covers the whole mixer, so the voices of the deactivated first source must
    // have been released as well.
    host.StepFrame();
    host.StepFrame();
    EXPECT_EQ(AudioSystem::GetMixer().BusyVoices(), 0);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabled) {
    auto& object = SceneObject::Create("ambience");
    // Deactivated before the component is added, so the clip and the flag are in place before the
    // source is first enabled.
    object.SetActive(false);
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(Silence(1.0));
    source.SetPlayOnAwake(true);
    EXPECT_FALSE(source.IsPlaying());
    object.SetActive(true);
    EXPECT_TRUE(source.IsPlaying());
}

// A device whose clock the test drives: the source's song time then comes off the smoothed clock.
class JitteredTestDevice : public AudioDevice {
public:
    explicit JitteredTestDevice(double& now) : clock([&now] { return now; }) {}
    std::string Describe() const override { return "jittered test device"; }
    int FramesPerBuffer() const override { return 256; }
    AudioClock& Clock() override { return clock; }
    SmoothedPlaybackClock clock;
};

TEST_F(AudioSourceTest, SongTimeOnAJitteredDeviceStaysWithinTwoMillisecondsOfTheMusic) {
    double now = 0;
    auto device = std::make_unique<JitteredTestDevice>(now);
    // Taken before the move: moving the unique_ptr leaves the device where it is, so the reference
    // holds while the audio system keeps it.
    SmoothedPlaybackClock& clock = device->clock;
    AudioSystem::SetDevice(std::move(device));
    const double trueRate = 48000.0 * (1 + 40e-6);
    // Buffers of 256 frames last about 5.3 ms, and each wake-up comes 0 to 4 ms late.
    test::JitteredDeviceDouble card(clock, trueRate, 256, 0.002, 77, &AudioSystem::GetMixer());
    AudioSource& song = MakeSource(Silence(20.0));
    // The device runs from start-up; the song starts two seconds later, in a frame.
    for (; now < 2.0; now += 0.001) card.RunUntil(now);
    // The voice starts at the first frame of the next buffer the card asks for.
    const double startFrame = static_cast<double>(AudioSystem::GetMixer().RenderedFrames());
    song.Play();
    double worst = 0, previous = -1;
    for (; now < 22.1; now += 0.001) {
        card.RunUntil(now);
        double t = song.Time();
        EXPECT_GE(t, previous);
        previous = t;
        double truth = (card.TrueFrames(now) - startFrame) / trueRate;
        // The first and last 10 ms do not count towards the error, though the time may not step
        // back there either.
        if (truth > 0.01 && truth < 19.99) worst = std::max(worst, std::fabs(t - truth));
    }
    EXPECT_LT(worst, 0.002);
    EXPECT_FALSE(song.IsPlaying());
    EXPECT_DOUBLE_EQ(song.Time(), 20.0);
}

}  // namespace
}  // namespace engine
