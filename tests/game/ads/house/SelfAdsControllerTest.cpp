// The house-ad controller on the real overlay template, with the built-in ads: banner slots by
// position, the built-in interstitial read once, closing, links and the background colour.
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "game/ads/AdManager.h"
#include "game/ads/SelfAdsUI.h"
#include "game/ads/house/SelfAdsAnimator.h"
#include "game/ads/house/SelfAdsController.h"
#include "support/RecordedUrls.h"

namespace {
using namespace engine;

// SetUp registers the overlay and then takes the controller found on the ad manager's owner
// object, so the tests and the manager work on the same one. If it is not there, the fatal
// assertion in SetUp keeps the test body from running with a null pointer.
class SelfAdsControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        RegisterSelfAdsUI();
        controller = AdManager::Instance().Owner().GetComponent<SelfAdsController>();
        ASSERT_NE(controller, nullptr);
    }
    void TearDown() override { Log::SetEcho(true); }

    HeadlessHost host{0.01};
    SelfAdsController* controller = nullptr;
    testsupport::RecordedUrls opened;
};

TEST_F(SelfAdsControllerTest, BannerSlotByPosition) {
    struct Case {
        const char* position;
        bool top;
    };
    // The word "top" picks the upper slot in each of the three spellings tried. Other words, and
    // an empty string, fall back to the lower slot instead of giving null.
    for (Case c : {Case{"TOP", true}, Case{"top", true}, Case{"Top", true}, Case{"BOTTOM", false},
                   Case{"left", false}, Case{"x", false}, Case{"", false}}) {
        SCOPED_TRACE(c.position);
        EXPECT_EQ(controller->GetBannerObject(c.position),
                  c.top ? controller->BannerImageTop : controller->BannerImageBottom);
    }
    EXPECT_EQ(controller->position(), "BOTTOM");
    EXPECT_FALSE(controller->BannerImageBottom->ActiveSelf()) << "slots start hidden";
    // Show takes the slot of the current position, here the default BOTTOM, and leaves the other
    // one hidden.
    controller->Show();
    EXPECT_TRUE(controller->BannerImageBottom->ActiveSelf());
    EXPECT_FALSE(controller->BannerImageTop->ActiveSelf());
    controller->Hide();
    EXPECT_FALSE(controller->BannerImageBottom->ActiveSelf());
}

TEST_F(SelfAdsControllerTest, BuiltInInterstitialIsReadOnceAndEndsTheFrameAfterClose) {
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // A null ad asks for the built-in one. The panel opens only some frames later, so the test
        // waits for it before looking at the picture.
        auto show = controller->ShowInterstitial(nullptr);
        ASSERT_TRUE(host.RunUntil([&] { return controller->InterstitialPanel->ActiveSelf(); }, 1));
        EXPECT_EQ(controller->InterstitialLinkUrl, "https://example.org/apps/lumivale");
        auto* animator = controller->InterstitialImage->GetComponent<SelfAdsAnimator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->Textures().size(), 4u) << "the built-in interstitial is animated";
        host.AdvanceSeconds(3);
        EXPECT_FALSE(show.IsCompleted()) << "it waits for the player";

        // Closing does not complete the task inside the call. The show checks the panel once a
        // frame, so the task is still open here and ends exactly one frame later.
        controller->CloseInterstitial();
        EXPECT_FALSE(show.IsCompleted());
        int64_t closedAt = Time::FrameCount();
        host.RunUntil([&] { return show.IsCompleted(); }, 1);
        EXPECT_TRUE(show.IsCompletedSuccessfully());
        EXPECT_EQ(Time::FrameCount(), closedAt + 1) << "ends at the next frame's check";
    }
    // Two rounds ran, so reading both pieces again each time would give 4.
    EXPECT_EQ(controller->EmbeddedReads(), 2) << "description and picture, read once";
}

TEST_F(SelfAdsControllerTest, PictureFitsTheOverlayByOneScale) {
    auto show = controller->ShowInterstitial(nullptr);
    host.RunUntil([&] { return controller->InterstitialPanel->ActiveSelf(); }, 1);
    auto* rect = controller->InterstitialImage->GetComponent<RectTransform>();
    EXPECT_EQ(rect->Size(), (Vector2{480, 320}));
    // min(1920 / 480, 1080 / 320) = 3.375
    EXPECT_FLOAT_EQ(controller->InterstitialImage->transform.LocalScale().x, 3.375f);
    // The other ratio, 1920 / 480 = 4, would make the picture 1280 high on an overlay of 1080.
    // Using the smaller one on both axes keeps the whole picture visible and its shape unchanged.
    EXPECT_FLOAT_EQ(controller->InterstitialImage->transform.LocalScale().y, 3.375f);
    controller->CloseInterstitial();
}

TEST_F(SelfAdsControllerTest, LinksOpenTheirOwnAdAndEmptyLinksNothing) {
    controller->OpenBannerLinkUrl();
    EXPECT_TRUE(opened->empty()) << "no banner set yet";
    controller->BannerLinkUrl = "https://example.org/banner";
    auto show = controller->ShowInterstitial(nullptr);
    host.RunUntil([&] { return controller->InterstitialPanel->ActiveSelf(); }, 1);
    controller->OpenInterstitialLinkUrl();
    // The two links are kept apart: opening the interstitial's first does not change what the
    // banner opens.
    controller->OpenBannerLinkUrl();
    EXPECT_EQ(*opened, (std::vector<std::string>{"https://example.org/apps/lumivale",
                                                 "https://example.org/banner"}));
    controller->CloseInterstitial();
}

TEST_F(SelfAdsControllerTest, TheManagersBackgroundColourIsThePanels) {
    // The colour is set through the manager and must then be the same, alpha included, on the
    // panel's image and in the getters of both controller and manager.
    AdManager::Instance().SetInterstitialBackgroundColor(Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(controller->InterstitialPanel->GetComponent<UIImage>()->GetColor(),
              Color(0.1f, 0.2f, 0.3f, 0.5f));
    EXPECT_EQ(controller->InterstitialBackground(),
              AdManager::Instance().InterstitialBackgroundColor());
}

}  // namespace
