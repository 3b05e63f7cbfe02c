/*
 * Checks that this provider answers every show and load at once with NOFILL and an empty cause, so
 * a caller has nothing to wait for.
 */
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "game/ads/NopAdProvider.h"

namespace {

TEST(NopAdProviderTest, EverythingEndsAtOnceWithNoFill) {
    engine::HeadlessHost host;
    NopAdProvider& nop = *NopAdProvider::Instance();
    EXPECT_EQ(nop.Id(), "nop");
    for (auto task : {nop.ShowInterstitial(), nop.ShowRewardVideo(), nop.LoadRewardVideo(),
                      nop.LoadInterstitial()}) {
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        RewardResult r = task.GetResult();
        EXPECT_EQ(r.Status(), AdsStatus::NOFILL);
        EXPECT_TRUE(r.Cause().IsEmpty());
    }
    bool called = false;
    // The callback given with the show is not run, even though no banner appears.
    nop.ShowBanner(true, [&] { called = true; });
    EXPECT_FALSE(called);
    EXPECT_FALSE(nop.IsBannerShowing());
    EXPECT_FALSE(nop.IsInterstitialLoaded());
    EXPECT_FALSE(nop.IsRewardVideoLoaded());
}

}  // namespace
