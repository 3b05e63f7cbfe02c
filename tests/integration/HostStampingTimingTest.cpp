// Judgement by input timestamp through the window host's own stamping: key presses at known
// offsets from stage 2's notes arrive as a display server delivers them (each with the server's
// millisecond time, read at the host's pump schedule: after the update, after presenting, at each
// wake-up between frames, each a little late as threads wake), go through the host's stamper and
// frame clock into the input queue, and are judged. The judged error must stay within a fraction of
// a millisecond of the offset at every frame rate, although events are read up to a frame late.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

#include "engine/input/Input.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/InputStamper.h"
#include "rhythm/LaneInput.h"
#include "rhythm/PlayfieldFixture.h"
#include "rhythm/SongLibrary.h"

namespace rhythm {
namespace {

struct Press {
    double at;  // true time on the host clock
    engine::Key key;
    bool down;
    int note;       // the note a press is for (-1 for releases)
    double offset;  // its offset from the note, seconds
};

struct Figures {
    double medianMs, p99Ms, biasMs;
};

class HostStampingTimingTest : public testing::PlayfieldTest {
protected:
    // `step` < 0: uncapped (irregular short frames); `work`: how long a frame's update and
    // present take, with no reading of input in between.
    Figures Play(double step, double work) {
        Start(step > 0 ? step : 0.002);
        const SongItem song = SongLibrary::Load(2);
        std::vector<Judgement> log;
        player->onJudgement.AddListener([&](const Judgement& j) {
            if (j.part == NotePart::Head) log.push_back(j);
        });
        host->StepFrames(3);
        const double zero = PlayNow(song);
        std::vector<Press> presses = Presses(song, zero);
        platform::sdl::InputStamper stamper("x11");
        platform::sdl::FrameClock clock(0);
        const double serverOffset = 1234.5678;  // the server's clock reads this much more
        size_t next = 0;
        std::mt19937 frames(99);
        std::uniform_real_distribution<double> uncapped(0.0004, 0.004);
        std::uniform_real_distribution<double> wakeLate(0.00002, 0.0002);
        auto deliverUntil = [&](double due) {
            // A thread wakes a little after it asked to; the server takes 0.1 ms to send an
            // event; the host reads what has come at each pump.
            const double pump = due + wakeLate(frames);
            for (; next < presses.size() && presses[next].at + 0.0001 <= pump; ++next) {
                const Press& p = presses[next];
                stamper.OnServerTime(
                    static_cast<uint32_t>(std::floor((p.at + serverOffset) * 1000)));
                auto e = engine::InputEvent::KeyEvent(
                    p.down ? engine::InputEventType::KeyDown : engine::InputEventType::KeyUp, 0,
                    p.key);
                e.time = clock.Stamp(stamper.Stamp(pump));
                engine::Input::Enqueue(e);
            }
        };
        while (finished == 0 && host->Now() < zero + song.Length() + 5) {
            const double frameStart = host->Now();
            const double length = step > 0 ? step : uncapped(frames);
            clock.BeginFrame(frameStart);
            host->SetStep(length);
            // Pumps of this frame: after its update, after presenting, then every millisecond.
            const double busy = std::min(work, length);
            deliverUntil(frameStart + busy * 0.7);
            deliverUntil(frameStart + busy);
            for (double wake = frameStart + busy + 0.001; wake < frameStart + length; wake += 0.001)
                deliverUntil(wake);
            deliverUntil(frameStart + length);
            host->StepFrame();
        }
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(log.size(), song.chart->notes.size());
        std::vector<double> errorsMs;
        double bias = 0;
        for (const Judgement& j : log) {
            const double e = (j.error - offsets_[static_cast<size_t>(j.note)]) * 1000;
            errorsMs.push_back(std::fabs(e));
            bias += e / static_cast<double>(log.size());
        }
        std::sort(errorsMs.begin(), errorsMs.end());
        return {errorsMs[errorsMs.size() / 2],
                errorsMs[std::min(errorsMs.size() - 1, errorsMs.size() * 99 / 100)], bias};
    }

private:
    // A press per note at its time + a random offset within ±60 ms, released 30 ms later (long
    // notes at their end); swipes by the arrow keys.
    std::vector<Press> Presses(const SongItem& song, double zero) {
        std::mt19937 random(1234);
        std::uniform_real_distribution<double> offset(-0.060, 0.060);
        std::vector<Press> out;
        offsets_.clear();
        const auto& notes = song.chart->notes;
        for (size_t i = 0; i < notes.size(); ++i) {
            const ChartNote& n = notes[i];
            const double o = offset(random);
            offsets_.push_back(o);
            engine::Key key = engine::Key::Unknown;
            if (n.type == NoteType::Swipe)
                key = n.direction == SwipeDirection::Left    ? engine::Key::Left
                      : n.direction == SwipeDirection::Right ? engine::Key::Right
                      : n.direction == SwipeDirection::Up    ? engine::Key::Up
                                                             : engine::Key::Down;
            else
                key =
                    *LaneInput::KeyFromName(RhythmSettings::laneKeys[static_cast<size_t>(n.lane)]);
            const double hold = n.type == NoteType::Long ? n.endTime - n.time : 0.03;
            out.push_back({zero + n.time + o, key, true, static_cast<int>(i), o});
            out.push_back({zero + n.time + o + hold, key, false, -1, 0});
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const Press& a, const Press& b) { return a.at < b.at; });
        return out;
    }
    std::vector<double> offsets_;
};

TEST_F(HostStampingTimingTest, JudgedErrorStaysWithinTheServersMillisecondAtEveryFrameRate) {
    struct Rate {
        const char* name;
        double step, work;
    };
    const Rate rates[] = {{"30 fps", 1.0 / 30, 0.008},
                          {"60 fps", 1.0 / 60, 0.008},
                          {"144 fps", 1.0 / 144, 0.005},
                          {"uncapped", -1, 0.004}};
    for (const Rate& rate : rates) {
        SCOPED_TRACE(rate.name);
        Figures f = Play(rate.step, rate.work);
        std::printf(
            "host stamping %-8s: |judged - true| median %.3f ms, p99 %.3f ms, bias %+.3f ms\n",
            rate.name, f.medianMs, f.p99Ms, f.biasMs);
        EXPECT_LE(f.medianMs, 0.3);
        EXPECT_LE(f.p99Ms, 1.0);
        // 0.1 ms of the bias is the server's own sending time, which no receiver can see.
        EXPECT_LE(std::fabs(f.biasMs), 0.25);
    }
}

}  // namespace
}  // namespace rhythm
