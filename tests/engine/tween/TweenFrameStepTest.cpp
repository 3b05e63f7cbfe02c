// Frame steps that are not binary fractions (0.01 s, 0.03 s) add up with rounding error; a
// tween's end must still land in the frame whose time first reaches it, or chains drift.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/HeadlessHost.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

class TweenFrameStepTest : public ::testing::TestWithParam<double> {
protected:
    // The first frame whose end time reaches `seconds`, counted from the host's start.
    double FirstFrameReaching(double seconds) const {
        double step = GetParam();
        return std::ceil(seconds / step - 1e-6) * step;
    }
    Tween Linear(float duration) {
        return Tweens::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, duration)
            .SetEase(Ease::Linear);
    }
    // Runs frames until `done` is set; returns the host time of that frame.
    double TimeOfDone(HeadlessHost& host, const bool& done) const {
        EXPECT_TRUE(host.RunUntil([&] { return done; }, 5.0));
        return host.Now();
    }
    float value = 0;
};

TEST_P(TweenFrameStepTest, TweenCompletesInTheFrameThatReachesItsEnd) {
    HeadlessHost host(GetParam());
    bool done = false;
    Linear(0.5f).OnComplete([&] { done = true; });
    EXPECT_NEAR(TimeOfDone(host, done), FirstFrameReaching(0.5), 1e-6);
    EXPECT_FLOAT_EQ(value, 1.0f);
}

TEST_P(TweenFrameStepTest, AppendedChainOfTenEndsOnTime) {
    HeadlessHost host(GetParam());
    bool done = false;
    Sequence sequence = Tweens::Sequence();
    for (int k = 0; k < 10; ++k) sequence.Append(Linear(0.1f));
    sequence.OnComplete([&] { done = true; });
    EXPECT_NEAR(TimeOfDone(host, done), FirstFrameReaching(1.0), 1e-6);
}

TEST_P(TweenFrameStepTest, ChainStartedFromCompletionCallbacksEndsOnTime) {
    HeadlessHost host(GetParam());
    bool done = false;
    int left = 10;
    std::function<void()> next = [&] {
        if (left-- == 0) {
            done = true;
            return;
        }
        value = 0;
        Linear(0.1f).OnComplete(next);
    };
    next();
    // Each link starts on the frame after the last ended, so it loses at most a frame per link;
    // it must not lose more.
    double frames = std::round(TimeOfDone(host, done) / GetParam());
    double perLink = std::ceil(0.1 / GetParam() - 1e-6);
    EXPECT_EQ(frames, 10 * perLink);
}

INSTANTIATE_TEST_SUITE_P(AwkwardSteps, TweenFrameStepTest,
                         ::testing::Values(1.0 / 60.0, 0.01, 0.03));

}  // namespace
}  // namespace engine
