#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

struct EaseCase {
    Ease ease;
    float at25, at50, at75;  // the standard curves at a quarter, half and three quarters
};

// Values worked out by hand from the closed forms (sine, powers of t, powers of two).
const EaseCase kCases[] = {
    {Ease::Linear, 0.25f, 0.5f, 0.75f},
    {Ease::InSine, 0.07612047f, 0.29289322f, 0.61731657f},
    {Ease::OutSine, 0.38268343f, 0.70710678f, 0.92387953f},
    {Ease::InOutSine, 0.14644661f, 0.5f, 0.85355339f},
    {Ease::InQuad, 0.0625f, 0.25f, 0.5625f},
    {Ease::OutQuad, 0.4375f, 0.75f, 0.9375f},
    {Ease::InOutQuad, 0.125f, 0.5f, 0.875f},
    {Ease::InCubic, 0.015625f, 0.125f, 0.421875f},
    {Ease::OutCubic, 0.578125f, 0.875f, 0.984375f},
    {Ease::InOutCubic, 0.0625f, 0.5f, 0.9375f},
    {Ease::InExpo, 0.00552427f, 0.03125f, 0.1767767f},
    {Ease::OutExpo, 0.8232233f, 0.96875f, 0.99447573f},
    {Ease::InOutExpo, 0.015625f, 0.5f, 0.984375f},
};

class EaseTest : public testing::TweenFixture, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, TweenFollowsTheCurveAtExactTimes) {
    const EaseCase& c = GetParam();
    float value = 10;
    // 10 -> 30 over 2 s, so a wrong scale or offset shows as well as a wrong curve.
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 30.0f, 2.0f).SetEase(c.ease);
    const float expected[] = {c.at25, c.at50, c.at75, 1.0f};
    for (float share : expected) {
        Run(0.5f);
        EXPECT_NEAR(value, 10 + 20 * share, 2e-5f) << "ease " << static_cast<int>(c.ease);
    }
    EXPECT_EQ(value, 30.0f);  // the end value exactly
}

TEST_P(EaseTest, CurveIsPinnedAtBothEnds) {
    EXPECT_EQ(EvaluateEase(GetParam().ease, 0.0f), 0.0f);
    EXPECT_EQ(EvaluateEase(GetParam().ease, 1.0f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseTest, ::testing::ValuesIn(kCases));

}  // namespace
}  // namespace engine
