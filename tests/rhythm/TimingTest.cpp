// Judgement by input timestamp: key presses stamped with known offsets from their notes, played
// through the frame loop, the input queue and the audio clock at several frame rates. The judged
// error must equal the injected offset, whatever the frame rate, and a log must replay the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>

#include "PlayfieldFixture.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SmoothedPlaybackClock.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "rhythm/LaneInput.h"
#include "rhythm/ScoreRule.h"
#include "rhythm/SongLibrary.h"

namespace rhythm {
namespace {

// A sound device that renders the mixer in 256-frame buffers on the virtual clock and reports
// each buffer to a smoothed playback clock 0 to 4 ms late, as an audio thread would (never early).
class JitteryAudioDevice : public engine::AudioDevice {
public:
    explicit JitteryAudioDevice(engine::Mixer& mixer)
        : mixer_(mixer),
          clock_([] { return engine::Time::UnscaledSeconds(); }),
          random_(5),
          jitter_(0.0, 0.004),
          scratch_(kBuffer * 2) {}
    std::string Describe() const override { return "jittery test device"; }
    int FramesPerBuffer() const override { return kBuffer; }
    engine::AudioClock& Clock() override { return clock_; }
    void Pump() override {
        const double now = engine::Time::UnscaledSeconds();
        // Each buffer is rendered as its playback begins and reported with scheduling jitter.
        while (played_ / 48000.0 <= now) {
            mixer_.Render(scratch_.data(), kBuffer);
            for (int i = 0; i < kBuffer && !firstSound_; ++i)
                if (scratch_[2 * i] != 0 || scratch_[2 * i + 1] != 0) firstSound_ = played_ + i;
            pending_.push_back({played_ / 48000.0 + jitter_(random_), played_});
            played_ += kBuffer;
        }
        std::sort(pending_.begin(), pending_.end());
        while (!pending_.empty() && pending_.front().first <= now) {
            // Frame counts are the mixer's own, so voice start frames line up with the clock.
            clock_.OnDeviceProgress(pending_.front().first, base_ + pending_.front().second);
            pending_.erase(pending_.begin());
        }
    }
    // Host time at which the first non-silent frame was played, once one was.
    std::optional<double> FirstSoundTime() const {
        if (!firstSound_) return std::nullopt;
        return *firstSound_ / 48000.0;
    }
    void SetBase(int64_t base) { base_ = base; }

private:
    static constexpr int kBuffer = 256;
    engine::Mixer& mixer_;
    engine::SmoothedPlaybackClock clock_;
    std::mt19937 random_;
    std::uniform_real_distribution<double> jitter_;
    std::vector<float> scratch_;
    std::vector<std::pair<double, int64_t>> pending_;
    int64_t played_ = 0, base_ = 0;
    std::optional<int64_t> firstSound_;
};

struct Stamped {
    int note;
    double offset;  // injected, seconds
};

class TimingTest : public testing::PlayfieldTest {
public:
    std::vector<Judgement> Run(double step, std::vector<Stamped>& stamps, bool jittery) {
        return Play(step, stamps, jittery);
    }
    void TestBody() override {}

protected:
    // Plays stage 2 with a press per note at its time + a known offset; `step` < 0 runs uncapped
    // (irregular short frames). Returns the judgements of the notes' heads.
    std::vector<Judgement> Play(double step, std::vector<Stamped>& stamps, bool jittery = false) {
        Start(step > 0 ? step : 0.002);
        JitteryAudioDevice* jitteryDevice = nullptr;
        if (jittery) {
            engine::Mixer& mixer = engine::AudioSystem::GetMixer();
            auto device = std::make_unique<JitteryAudioDevice>(mixer);
            device->SetBase(mixer.RenderedFrames());
            jitteryDevice = device.get();
            engine::AudioSystem::SetDevice(std::move(device));
        }
        const SongItem song = SongLibrary::Load(2);
        std::vector<Judgement> log;
        player->onJudgement.AddListener([&](const Judgement& j) {
            if (j.part == NotePart::Head) log.push_back(j);
        });
        host->StepFrames(jittery ? 60 : 3);  // a second of buffers for the clock's first fit
        double zero = PlayNow(song);
        if (jitteryDevice) {
            // The player hears the song begin when its first frame plays; offsets count from there.
            for (int i = 0; i < 50 && !jitteryDevice->FirstSoundTime(); ++i) host->StepFrame();
            EXPECT_TRUE(jitteryDevice->FirstSoundTime());
            zero = jitteryDevice->FirstSoundTime().value_or(zero);
        }
        std::mt19937 random(1234);
        std::uniform_real_distribution<double> offset(-0.060, 0.060);
        stamps.clear();
        const auto& notes = song.chart->notes;
        for (size_t i = 0; i < notes.size(); ++i) {
            const ChartNote& n = notes[i];
            const double o = offset(random);
            stamps.push_back({static_cast<int>(i), o});
            const double at = zero + n.time + o;
            if (n.type == NoteType::Swipe) {
                engine::ScriptedInput::KeyPress(
                    at, n.direction == SwipeDirection::Left    ? engine::Key::Left
                        : n.direction == SwipeDirection::Right ? engine::Key::Right
                        : n.direction == SwipeDirection::Up    ? engine::Key::Up
                                                               : engine::Key::Down);
                continue;
            }
            const auto key =
                *LaneInput::KeyFromName(RhythmSettings::laneKeys[static_cast<size_t>(n.lane)]);
            const double hold = n.type == NoteType::Long ? n.endTime - n.time : 0.03;
            engine::ScriptedInput::KeyPress(at, key, hold);
        }
        std::mt19937 frames(99);
        std::uniform_real_distribution<double> uncapped(0.0004, 0.004);
        while (finished == 0 && host->Now() < zero + song.Length() + 5) {
            if (step < 0) host->SetStep(uncapped(frames));
            host->StepFrame();
        }
        EXPECT_EQ(finished, 1);
        return log;
    }
};

double Percentile(std::vector<double> v, double p) {
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

void CheckRates(TimingTest& test, bool jittery);

TEST_F(TimingTest, JudgedErrorEqualsTheInjectedOffsetAtEveryFrameRate) {
    CheckRates(*this, false);
}

TEST_F(TimingTest, OnAJitteryDeviceTheErrorStaysWithinAMillisecond) {
    CheckRates(*this, true);
}

void CheckRates(TimingTest& test, bool jittery) {
    struct Rate {
        const char* name;
        double step;
    };
    const Rate rates[] = {
        {"30 fps", 1.0 / 30}, {"60 fps", 1.0 / 60}, {"144 fps", 1.0 / 144}, {"uncapped", -1}};
    std::vector<Judgement> reference;
    for (const Rate& rate : rates) {
        SCOPED_TRACE(rate.name);
        std::vector<Stamped> stamps;
        const auto log = test.Run(rate.step, stamps, jittery);
        ASSERT_EQ(log.size(), stamps.size());
        std::vector<double> deviationsMs;
        for (const Judgement& j : log) {
            ASSERT_NE(j.grade, Grade::Miss) << "note " << j.note;
            deviationsMs.push_back(std::fabs(j.error - stamps[static_cast<size_t>(j.note)].offset) *
                                   1000.0);
        }
        const double median = Percentile(deviationsMs, 0.5), p99 = Percentile(deviationsMs, 0.99);
        std::printf(
            "timing %s %-8s: %zu inputs, |judged - injected| median %.4f ms, p99 %.4f ms, max %.4f "
            "ms\n",
            jittery ? "jittery device" : "null device   ", rate.name, log.size(), median, p99,
            Percentile(deviationsMs, 1.0));
        EXPECT_LE(median, 0.5);
        EXPECT_LE(p99, 1.0);
        if (reference.empty()) {
            reference = log;
            continue;
        }
        // The same inputs give the same verdicts at any frame rate (on a jittery clock, except
        // for offsets within a millisecond of a window's edge).
        ASSERT_EQ(log.size(), reference.size());
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(log[i].note, reference[i].note);
            const double injected = std::fabs(stamps[static_cast<size_t>(log[i].note)].offset);
            bool nearEdge = false;
            for (double w :
                 {ScoreRule::kPerfectWindow, ScoreRule::kGreatWindow, ScoreRule::kGoodWindow})
                nearEdge = nearEdge || std::fabs(injected - w) < 0.001;
            if (!jittery || !nearEdge) {
                EXPECT_EQ(log[i].grade, reference[i].grade) << "note " << log[i].note;
            }
            EXPECT_NEAR(log[i].error, reference[i].error, jittery ? 2e-3 : 1e-4);
        }
    }
}

TEST_F(TimingTest, TheSameInputLogGivesIdenticalJudgementsOnEveryRun) {
    std::vector<Stamped> stamps;
    const auto first = Play(1.0 / 60, stamps);
    const auto second = Play(1.0 / 60, stamps);
    // The audio frame counter runs on across runs in one process, so the last bits of a double
    // may differ; the verdicts and their times may not, to the nanosecond.
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].note, second[i].note);
        EXPECT_EQ(first[i].part, second[i].part);
        EXPECT_EQ(first[i].grade, second[i].grade);
        EXPECT_NEAR(first[i].error, second[i].error, 1e-9);
        EXPECT_NEAR(first[i].time, second[i].time, 1e-9);
    }
}

}  // namespace
}  // namespace rhythm
