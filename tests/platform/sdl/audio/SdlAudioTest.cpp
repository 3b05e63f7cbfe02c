#include "platform/sdl/audio/SdlAudio.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <chrono>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace platform {
namespace {

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Log::StartCapture(); }
    void TearDown() override {
        SdlAudio::Stop();
        engine::Log::StopCapture();
    }
    engine::HeadlessHost host;
};

TEST_F(SdlAudioTest, DummyDriverOpensAt48kWith256FrameBuffersAndItsClockRuns) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    ASSERT_TRUE(SdlAudio::Start());
    engine::AudioDevice& device = engine::AudioSystem::Device();
    EXPECT_EQ(device.FramesPerBuffer(), 256);
    EXPECT_TRUE(engine::Log::Contains("SDL audio driver dummy, 48000 Hz, 2 channels, 256 frames"));
    // The clock speaks host time, the base of unscaled time and input timestamps.
    EXPECT_NEAR(engine::AudioSystem::Now(), engine::Time::UnscaledSeconds(), 0.05);
    // The device's own thread consumes frames; wait (bounded) until the clock and the mixer have
    // both moved a little. The clock runs smoothly between callbacks, so it may read ahead of the
    // frames rendered so far by up to a buffer or two: wait for each on its own.
    engine::AudioClock& clock = engine::AudioSystem::Clock();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((clock.FramesAt(clock.Now()) < 4800 ||
            engine::AudioSystem::GetMixer().RenderedFrames() < 4800) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GE(clock.FramesAt(clock.Now()), 4800);
    EXPECT_GE(engine::AudioSystem::GetMixer().RenderedFrames(), 4800);
}

TEST_F(SdlAudioTest, WithNoUsableDriverFallsBackToTheNullDeviceWithALogLine) {
    ScopedEnv driver("SDL_AUDIODRIVER", "lumivale-no-such-driver");
    EXPECT_FALSE(SdlAudio::Start());
    EXPECT_TRUE(engine::Log::Contains("audio: no sound device; playing silently"));
    // The fallback still plays by the clock: a sound ends when its time is over.
    auto& source = engine::SceneObject::Create("speaker").AddComponent<engine::AudioSource>();
    source.SetClip(std::make_shared<engine::AudioClip>("beep", std::vector<int16_t>(4800 * 2, 0)));
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (source.IsPlaying() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(source.IsPlaying());
}

// ALSA's own error lines (eight of them on a machine with no sound card) stay off stderr; the
// player reads one line, the detail is in the debug log.
TEST_F(SdlAudioTest, AMissingAlsaDeviceGivesOneCalmLineAndNoAlsaChatter) {
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv device("AUDIODEV", "lumivale-no-such-pcm");
    const std::string path = std::string(LUMIVALE_BINARY_DIR) + "/alsa-stderr.txt";
    std::fflush(stderr);
    const int saved = dup(2);
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(file, 0);
    dup2(file, 2);
    const bool opened = SdlAudio::Start();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    close(file);
    std::stringstream err;
    err << std::ifstream(path).rdbuf();
    EXPECT_FALSE(opened);
    EXPECT_EQ(err.str().find("ALSA lib"), std::string::npos) << err.str();
    int calm = 0;
    for (const std::string& line : engine::Log::Captured())
        calm += line.find("audio: no sound device; playing silently") != std::string::npos;
    EXPECT_EQ(calm, 1);
}

}  // namespace
}  // namespace platform
