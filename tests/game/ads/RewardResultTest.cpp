/*
 * Checks that a result keeps its status and optional cause, and that its text form drops the comma
 * when there is no cause.
 */
#include <gtest/gtest.h>

#include "game/ads/RewardResult.h"

namespace {

TEST(RewardResultTest, StatusAloneHasEmptyCause) {
    RewardResult r(AdsStatus::NOFILL);
    EXPECT_EQ(r.Status(), AdsStatus::NOFILL);
    EXPECT_TRUE(r.Cause().IsEmpty());
    EXPECT_EQ(r.ToString(), "RewardResult(NOFILL)");
    RewardResult t(AdsStatus::TIMEOUT, "timeout: 10");
    EXPECT_EQ(t.Cause().Text(), "timeout: 10");
    EXPECT_EQ(t.ToString(), "RewardResult(TIMEOUT, timeout: 10)");
}

}  // namespace
