#pragma once
// Drives the tween engine by hand with explicit deltas; every test starts from an empty engine.
#include <gtest/gtest.h>

#include "engine/tween/TweenManager.h"

namespace engine::testing {

class TweenFixture : public ::testing::Test {
protected:
    void SetUp() override { TweenManager::Reset(); }
    void TearDown() override { TweenManager::Reset(); }

    // Runs frames of `step` seconds (scaled and unscaled alike) until `seconds` have passed.
    // Binary fractions keep the sums exact.
    static void Run(float seconds, float step = 0.125f) {
        for (float t = 0; t < seconds; t += step) TweenManager::Update(step, step);
    }
};

}  // namespace engine::testing
