// The house-ad animator on the headless clock: decoding once, frames shown for their delays,
// loop counts, stills held for a second, and hiding and showing again.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/UIImage.h"
#include "game/ads/house/SelfAd.h"
#include "game/ads/house/SelfAdsAnimator.h"
#include "support/GifBytes.h"

namespace {
using namespace engine;

// 1/1024 s: a step the clock adds up exactly.
constexpr double kStep = 1.0 / 1024;

// Builds a record whose picture bytes are already there. The ending of the path matters as much as
// the bytes: GIF data under a .png path is refused, while .GIF in capitals works like .gif.
std::shared_ptr<SelfAd> AdOf(Nembra::Bytes data, std::string path, int w = 0, int h = 0) {
    auto ad = std::make_shared<SelfAd>();
    ad->data = std::move(data);
    ad->imagePath = std::move(path);
    ad->width = w;
    ad->height = h;
    return ad;
}

Nembra::Bytes AssetBytes(const std::string& relative) {
    // A file that cannot be opened gives an empty buffer and no error here, so a wrong path only
    // shows up in the test that uses the bytes.
    std::ifstream in(std::filesystem::path(LUMIVALE_ASSET_DIR) / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SelfAdsAnimatorTest : public ::testing::Test {
protected:
    SelfAdsAnimatorTest() : obj(SceneObject::Create("Ad")) {
        image = &obj.AddComponent<UIImage>();
        animator = &obj.AddComponent<SelfAdsAnimator>();
    }
    // Init to its end (decoding takes no virtual time on the headless host).
    void Init(std::shared_ptr<SelfAd> ad) {
        auto task = animator->Init(std::move(ad));
        host.RunUntil([&] { return task.IsCompleted(); }, 1);
        ASSERT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(task.GetResult(), animator);
    }
    // The index of the frame on the image now.
    int Shown() const {
        // Finds the frame by comparing sprites, so the result is -1 while the image holds none of
        // the animator's own, as before the first Init.
        for (size_t i = 0; i < animator->Sprites().size(); ++i)
            if (animator->Sprites()[i] == image->GetSprite()) return static_cast<int>(i);
        return -1;
    }
    // Frame times (from now) at which the image changed, over `seconds`.
    std::vector<std::pair<double, int>> Watch(double seconds) {
        std::vector<std::pair<double, int>> changes;
        double start = host.Now();
        int last = Shown();
        while (host.Now() - start < seconds) {
            host.StepFrame();
            // The time is taken after the step, so a change can be noted up to one step late.
            // Setting last inside the pushed pair keeps one change from being noted twice.
            if (Shown() != last) changes.push_back({host.Now() - start, last = Shown()});
        }
        return changes;
    }

    // Declared before obj, because members are built in this order and the host has to exist when
    // the constructor creates the scene object.
    HeadlessHost host{kStep};
    SceneObject& obj;
    UIImage* image;
    SelfAdsAnimator* animator;
};

TEST_F(SelfAdsAnimatorTest, FramesWaitTheirDelaysInWholeMilliseconds) {
    // 12 hundredths, 0 (a tenth), and no control block (1/60 s, 16 ms).
    Init(AdOf(testsupport::MakeGif({12, 0, -1}, 0), "/img/a.GIF"));
    ASSERT_EQ(animator->Textures().size(), 3u);
    EXPECT_FLOAT_EQ(animator->Textures()[0].delay, 0.12f);
    // 1/60 s is 16.67 ms, and the part below a millisecond is cut off, not rounded up to 17.
    EXPECT_DOUBLE_EQ(SelfAdsAnimator::WaitSeconds(1.0f / 60), 0.016);
    EXPECT_EQ(Shown(), 0);
    animator->StartAnimation();
    // The waits of 120, 100 and 16 ms repeat, which puts the changes at 120, 220 and 236 ms and
    // then at 356, 456 and 472 ms. Half a second covers all six.
    auto changes = Watch(0.5);
    // Each wait resumes in the first frame at or after its end.
    std::vector<double> expected = {0.120, 0.220, 0.236, 0.356, 0.456, 0.472};
    ASSERT_GE(changes.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        // The tolerance is one step for the sixth change as for the first, so the lateness of
        // single waits must not add up.
        EXPECT_NEAR(changes[i].first, expected[i], kStep + 1e-9) << i;
        EXPECT_EQ(changes[i].second, static_cast<int>((i + 1) % 3)) << i;
    }
}

TEST_F(SelfAdsAnimatorTest, LoopCountLimitsThePassesAndEndsOnTheLastFrame) {
    Init(AdOf(testsupport::MakeGif({5, 5, 5, 5}, 3), "/img/a.gif"));
    EXPECT_EQ(animator->LoopCount(), 3);
    animator->StartAnimation();
    // The 12 showings are over after 0.6 s, so the rest of the second shows that nothing moves
    // once the passes are used up.
    auto changes = Watch(1.0);  // 12 frames of 50 ms
    EXPECT_EQ(changes.size(), 11u) << "the first of the 12 showings is already on screen";
    EXPECT_EQ(Shown(), 3);
    EXPECT_FALSE(animator->IsAnimating());
}

TEST_F(SelfAdsAnimatorTest, WithoutALoopBlockOrWithCountZeroItPlaysEndlessly) {
    for (int loop : {-1, 0}) {
        SCOPED_TRACE(loop);
        // A loop value of -1 makes a GIF without a loop block. Both cases report a LoopCount of 0,
        // which means no limit.
        Init(AdOf(testsupport::MakeGif({10, 10}, loop), "/img/a.gif"));
        EXPECT_EQ(animator->LoopCount(), 0);
        animator->StartAnimation();
        // 3 s at 0.1 s a frame make 30 changes; asking for 29 leaves room for the last one falling
        // just past the end.
        EXPECT_GE(Watch(3.0).size(), 29u);
        EXPECT_TRUE(animator->IsAnimating());
        // An endless run has to be stopped before the next round loads another picture. Hiding is
        // only noticed when the current wait of 0.1 s ends, so 0.2 s is enough.
        obj.SetActive(false);
        host.AdvanceSeconds(0.2);
        obj.SetActive(true);
    }
}

TEST_F(SelfAdsAnimatorTest, HidingEndsAfterTheCurrentWaitAndShowingAgainGoesOn) {
    Init(AdOf(testsupport::MakeGif({10, 10, 10, 10}, 0), "/img/a.gif"));
    animator->StartAnimation();
    host.AdvanceSeconds(0.15);  // frame 1 is up, waiting
    EXPECT_EQ(Shown(), 1);
    obj.SetActive(false);
    host.AdvanceSeconds(0.5);
    EXPECT_FALSE(animator->IsAnimating());
    // currentFrame is the frame to show next. The wait ending at 0.2 s moved it on to 2, but the
    // hidden object's image was not changed.
    EXPECT_EQ(animator->currentFrame, 2);
    EXPECT_EQ(Shown(), 1) << "the image keeps the last frame it was given";
    obj.SetActive(true);
    animator->StartAnimation();
    EXPECT_EQ(Shown(), 2) << "the frame after the last one shown";
    animator->StartAnimation();  // a second start while running changes nothing
    auto changes = Watch(0.25);
    ASSERT_EQ(changes.size(), 2u) << "one run, not two at double speed";
    EXPECT_NEAR(changes[0].first, 0.1, kStep + 1e-9);
}

TEST_F(SelfAdsAnimatorTest, AGifWritesItsOwnSizeIntoTheSharedRecord) {
    auto ad = AdOf(AssetBytes("ads/interstitial.gif"), "interstitial.gif", 960, 640);
    Init(ad);
    // The record came in with 960 x 640, and Init replaced that with the size found in the file.
    // Whoever shares the record sees the new size too.
    EXPECT_EQ(ad->width, 480);
    EXPECT_EQ(ad->height, 320);
    EXPECT_EQ(animator->Textures()[0].texture->Width(), 480);
}

TEST_F(SelfAdsAnimatorTest, AStillPictureIsHeldForOneSecondOnceAndStays) {
    auto ad = AdOf(AssetBytes("ads/banner.png"), "banner.png", 640, 100);
    Init(ad);
    EXPECT_EQ(animator->LoopCount(), 1);
    ASSERT_EQ(animator->Sprites().size(), 1u);
    EXPECT_FLOAT_EQ(animator->Textures()[0].delay, 1.0f);
    animator->StartAnimation();
    // The two advances, to 0.99 s and then 1.01 s, bracket the end of the one-second hold.
    host.AdvanceSeconds(0.99);
    EXPECT_TRUE(animator->IsAnimating());
    host.AdvanceSeconds(0.02);
    EXPECT_FALSE(animator->IsAnimating());
    EXPECT_EQ(Shown(), 0);
}

TEST_F(SelfAdsAnimatorTest, UnusablePicturesMakeInitFail) {
    Log::SetEcho(false);
    struct Case {
        const char* what;
        std::shared_ptr<SelfAd> ad;
    };
    for (auto& c : {Case{"no path", AdOf(AssetBytes("ads/banner.png"), "")},
                    Case{"a GIF that is not one", AdOf(Nembra::Bytes{1, 2, 3}, "/x.gif")},
                    Case{"a still that is neither PNG nor JPEG",
                         AdOf(testsupport::MakeGif({1}), "/x.png")}}) {
        SCOPED_TRACE(c.what);
        // Calls the animator directly, since the fixture's own Init asserts success.
        auto task = animator->Init(c.ad);
        host.RunUntil([&] { return task.IsCompleted(); }, 1);
        EXPECT_TRUE(task.IsFaulted());
        // One animator goes through all three cases, so a failed Init must not leave sprites for
        // the next.
        EXPECT_TRUE(animator->Sprites().empty());
    }
    Log::SetEcho(true);
}

}  // namespace
