// House ads end to end against lumivale-adserver (a private copy of the demo data): the banner
// the overlay loads at start, its built-in stand-in, the interstitial through the selfAds
// provider, two buttons sharing one record, the seven-day picture cache and an animated GIF
// on the headless clock.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/render/RectTransform.h"
#include "game/ads/house/SelfAdsAnimator.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"
#include "integration/ads/HouseAdTestSupport.h"
#include "integration/net/AdServerProcess.h"
#include "support/GifBytes.h"

namespace {

// Drives the overlay, the provider, the buttons and the catalogue against a server process that
// the fixture owns. Tests change what it serves by rewriting files in its data folder or by
// setting a fault on a group of routes, and they do so before the load that should notice it. They
// then step frames until the controller, a button or a task shows the outcome. Downloaded pictures
// stay in the file cache between loads, so a test that needs a new download clears the cache or
// moves its clock.
const char* const kBuiltInUrl = "https://example.org/apps/lumivale";

class HouseAdsServerTest : public housetest::HouseAdFixture {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so without a running
        // server no test goes on to wait for answers.
        ASSERT_TRUE(server.Started())
            << "lumivale-adserver did not start: " << nettest::AdServerProcess::Binary();
        HouseAdFixture::SetUp();
        Nembra::NembraConst::SetAdsServer(server.BaseUrl());
    }
    void TearDown() override {
        // The cache clock is static and one test replaces it, so it is put back for whatever runs
        // next.
        Nembra::NFileCache::SetClock({});
        HouseAdFixture::TearDown();
    }

    // Replaces the server's house ads (it reads the file on every request).
    void ServeHouseAds(const std::string& ads) {
        // Takes the ad objects without the surrounding array. The stream is a temporary that
        // closes at the end of this statement, so the whole file is on disk before the next
        // request reads it.
        std::ofstream(server.DataDir() / "ads/Lumivale/house.json",
                      std::ios::binary | std::ios::trunc)
            << R"({"ads": [)" << ads << "]}";
    }
    void WriteImage(const std::string& name, const testsupport::GifBytes& bytes) {
        std::ofstream(server.DataDir() / "images" / name, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    SelfAdsAnimator* BannerAnimator() {
        return Controller().BannerImageBottom->GetComponent<SelfAdsAnimator>();
    }
    // The animator is missing until a banner has been put in the slot, hence the null check. The
    // load task is checked too, so that the link and the pictures are read only after loading has
    // ended.
    bool BannerReady() {
        auto* a = BannerAnimator();
        return a && !a->Textures().empty() && Controller().LoadTask().IsCompleted();
    }

    nettest::AdServerProcess server;
};

TEST_F(HouseAdsServerTest, TheHouseBannersFirstFrameSitsInTheBottomSlot) {
    StartAds();
    ASSERT_TRUE(Until([&] { return BannerReady(); }));
    auto* image = Controller().BannerImageBottom->GetComponent<engine::UIImage>();
    EXPECT_EQ(image->GetSprite(), BannerAnimator()->Sprites().front());
    EXPECT_EQ(Controller().BannerLinkUrl, "https://example.org/apps/lumivale?lang=en");
    EXPECT_FALSE(Controller().BannerImageBottom->ActiveSelf()) << "loading does not show the slot";
    EXPECT_EQ(Controller().BannerImageTop->GetComponent<SelfAdsAnimator>(), nullptr);
}

TEST_F(HouseAdsServerTest, TheBuiltInBannerStandsInWhenThePictureFails) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
    };
    // Nothing below restores the picture file that the second case overwrites, which works because
    // that case is the last one.
    for (auto& c : {Case{"download answered 500",
                         [&] {
                             server.SetFault("images", {{"status", 500}});
                         }},
                    Case{"picture that does not decode", [&] {
                             WriteImage("Lumivale/English_640x100.png",
                                        testsupport::GifBytes{'n', 'o', 'p', 'e'});
                         }}}) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        AdManager::Instance();
        StartAds();
        ASSERT_TRUE(Until([&] { return BannerReady(); }));
        // The served banner's link ends in ?lang=en and this one does not, so the link tells which
        // of the two is in the slot.
        EXPECT_EQ(Controller().BannerLinkUrl, kBuiltInUrl);
        EXPECT_EQ(BannerAnimator()->Textures().front().texture->Width(), 640);
        server.SetFault("images", nullptr);
        // Makes the next pass start afresh: the manager's object, the catalogue's records and the
        // cached pictures go, and StartAds gets a new config to write its interstitial entry into.
        // A picture left in the cache could hide the next failure.
        engine::SceneObject::Destroy(&AdManager::Instance().Owner());
        host.StepFrame();
        SelfAdManager::ResetForTests();
        Nembra::NFileCache::ClearAllCache();
        config = std::make_shared<adtest::TestAdConfig>();
    }
}

TEST_F(HouseAdsServerTest, AWideAdIsScaledToTheOverlayAndTheShowEndsOnlyAfterClose) {
    ServeHouseAds(R"({"lang": "English", "size": "480x320", "width": 960, "height": 640,
                      "imagePath": "/images/Lumivale/English_480x320.png", "url": "https://example.org/wide"})");
    StartAds();
    auto show = Provider().ShowInterstitial();  // nothing loaded: it loads first
    ASSERT_TRUE(Until([&] { return Controller().InterstitialPanel->ActiveSelf(); }));
    auto* rect = Controller().InterstitialImage->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rect->Size(), (engine::Vector2{960, 640}));
    // The smaller factor fits both sides: 960x640 becomes 1620x1080, whereas a factor of 2.0 would
    // make it 1280 high.
    EXPECT_FLOAT_EQ(Controller().InterstitialImage->transform.LocalScale().x,
                    1.6875f);  // min(2.0, 1.6875)
    Controller().OpenInterstitialLinkUrl();
    EXPECT_EQ(*opened, (std::vector<std::string>{"https://example.org/wide"}));
    // At the fixture's step of 0.01 this is one second of game time, in which neither the opened
    // link nor the passing time may end the show.
    host.StepFrames(100);
    EXPECT_FALSE(show.IsCompleted());
    Controller().CloseInterstitial();
    RewardResult result = Finish(show);
    EXPECT_EQ(result.Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(Provider().InterstitialAd, nullptr);
}

TEST_F(HouseAdsServerTest, TheProviderLoadsOnceAndAgainOnlyAfterAShow) {
    StartAds();
    SelfAdsProvider& p = Provider();
    EXPECT_EQ(Finish(p.LoadInterstitial()).Status(), AdsStatus::SUCCESS);
    EXPECT_FALSE(p.IsInterstitialLoaded())
        << "the mediation layer always asks through LoadInterstitial";
    // With descriptions failing from here on, the next load can succeed only by using the ad it
    // already holds.
    server.SetFault("ads", {{"status", 500}});
    EXPECT_EQ(Finish(p.LoadInterstitial()).Status(), AdsStatus::SUCCESS)
        << "loaded already: no request";
    auto show = p.ShowInterstitial();
    ASSERT_TRUE(Until([&] { return Controller().InterstitialPanel->ActiveSelf(); }));
    Controller().CloseInterstitial();
    EXPECT_EQ(Finish(show).Status(), AdsStatus::SUCCESS);
    // The show has used up the held ad, so this load does send a request and meets the 500. A
    // refused description gives UNKNOWN_ERROR, while the failed picture further down gives
    // INTERNAL_ERROR with an error as its cause.
    RewardResult again = Finish(p.LoadInterstitial());
    EXPECT_EQ(again.Status(), AdsStatus::UNKNOWN_ERROR) << "after a show it asks the server again";
    EXPECT_EQ(again.Cause().Text(), "Load Error");

    server.SetFault("ads", nullptr);
    server.SetFault("images", {{"status", 404}});
    // The first load left its picture in the cache, which would answer in place of the 404 set
    // above.
    Nembra::NFileCache::ClearAllCache();
    RewardResult broken = Finish(p.LoadInterstitial());
    EXPECT_EQ(broken.Status(), AdsStatus::INTERNAL_ERROR);
    EXPECT_TRUE(broken.Cause().IsError());
    EXPECT_EQ(p.InterstitialAd, nullptr);
    engine::Log::StartCapture();
    // With no ad held, showing loads first, so the same picture failure comes back as the result
    // of the show and is logged.
    EXPECT_EQ(Finish(p.ShowInterstitial()).Status(), AdsStatus::INTERNAL_ERROR);
    EXPECT_TRUE(engine::Log::Contains("error:RewardResult(INTERNAL_ERROR"));
    engine::Log::StopCapture();

    p.ShowBanner(true);
    p.ShowBanner(true);
    p.ShowBanner(false);
    EXPECT_FALSE(p.IsBannerShowing());
    EXPECT_THROW(Finish(p.LoadRewardVideo()), std::logic_error);
}

TEST_F(HouseAdsServerTest, TwoButtonsOfOneSizeShareOneRecordUntilOneConsumesIt) {
    StartAds();
    auto& title = AddButton("Title", "480x320");
    auto& gameOver = AddButton("GameOver", "480x320");
    ASSERT_TRUE(Until([&] { return title.image()->Enabled() && gameOver.image()->Enabled(); }));
    ASSERT_TRUE(title.ad);
    EXPECT_EQ(title.ad, gameOver.ad);
    // Keeps hold of the first record, so that later checks can tell a replaced ad from one that
    // was kept.
    auto shared = title.ad;

    title.Refresh();  // the game starts: the title's ad is consumed and a new one loaded
    ASSERT_TRUE(Until([&] { return title.image()->Enabled() && title.ad; }));
    EXPECT_NE(title.ad, shared);
    EXPECT_EQ(gameOver.ad, shared) << "the game-over button keeps its record until it consumes it";

    gameOver.Owner().SetActive(false);  // the panel hides: its ad is consumed...
    EXPECT_EQ(gameOver.ad, nullptr);
    gameOver.Refresh();  // ...and the next one preloaded
    // Waits for the record and not for the image, since the panel is still hidden while its next
    // ad loads.
    ASSERT_TRUE(Until([&] { return gameOver.ad != nullptr; }));
    gameOver.Owner().SetActive(true);
    EXPECT_NE(gameOver.ad, shared) << "showing the panel again shows the new ad";
    EXPECT_EQ(gameOver.ad, SelfAdManager::Instance().PreloadData().at("Lumivale_English_480x320"));
}

TEST_F(HouseAdsServerTest, APictureIsKeptForSevenDaysAndNotFetchedWithinThem) {
    // The clock function shares ownership of the offset, because it stays installed until
    // TearDown, after the locals of this test are gone.
    auto offset = std::make_shared<std::chrono::hours>(0);
    Nembra::NFileCache::SetClock([offset] { return std::chrono::system_clock::now() + *offset; });
    auto& catalogue = SelfAdManager::Instance();
    ASSERT_TRUE(Finish(catalogue.LoadAdData("Lumivale", "English", "640x100")));
    server.SetFault("images", {{"status", 500}});  // from now on only the cache can answer
    struct Case {
        int days;
        bool fromCache;
    };
    // Six days are 144 hours and still hit the cache. At seven days, 168 hours, the entry no
    // longer counts, so the download is tried and meets the 500.
    for (Case c : {Case{0, true}, Case{6, true}, Case{7, false}}) {
        SCOPED_TRACE(c.days);
        *offset = std::chrono::hours(24 * c.days);
        // LoadAdData puts nothing in the preload map, so every pass asks for the description again
        // and only the picture can come from the cache.
        auto task = catalogue.LoadAdData("Lumivale", "English", "640x100");
        ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
        EXPECT_EQ(task.IsCompletedSuccessfully(), c.fromCache);
    }
}

TEST_F(HouseAdsServerTest, AnAnimatedGifAdvancesByItsDelaysOnTheHeadlessClock) {
    WriteImage("Lumivale/steps.gif", testsupport::MakeGif({12, 0, -1}, 0));
    ServeHouseAds(R"({"lang": "English", "size": "640x100", "width": 640, "height": 100,
                      "imagePath": "/images/Lumivale/steps.gif", "url": "https://example.org/steps"})");
    // A power of two adds up without rounding errors, and a step of just under 1 ms is fine enough
    // to measure the shortest delay of 16 ms.
    host.SetStep(1.0 / 1024);
    StartAds();
    ASSERT_TRUE(Until([&] { return BannerReady(); }));
    EXPECT_EQ(Controller().BannerLinkUrl, "https://example.org/steps");
    Controller().Show();
    auto* image = Controller().BannerImageBottom->GetComponent<engine::UIImage>();
    // Gives the position of the sprite on screen among the animator's frames, or the number of
    // frames if it is not one of them.
    auto shown = [&] {
        auto& sprites = BannerAnimator()->Sprites();
        return static_cast<int>(std::find(sprites.begin(), sprites.end(), image->GetSprite()) -
                                sprites.begin());
    };
    int last = shown();
    double start = host.Now();
    std::vector<double> changes;
    // One round takes 120 + 100 + 16 = 236 ms, so half a second covers two rounds, 472 ms, and
    // with them the six changes needed below.
    while (host.Now() - start < 0.5) {
        host.StepFrame();
        if (shown() != last) {
            last = shown();
            changes.push_back(host.Now() - start);
        }
    }
    // 120 ms, 100 ms (a zero delay) and 16 ms (no control block), then round again.
    std::vector<double> gaps = {0.120, 0.100, 0.016, 0.120, 0.100, 0.016};
    ASSERT_GE(changes.size(), gaps.size());
    // Starts at 1 because the first change is timed from an arbitrary moment within a frame's
    // display, not from another change. The tolerance is one step, since a change is noticed only
    // after a whole step.
    for (size_t i = 1; i < gaps.size(); ++i)
        EXPECT_NEAR(changes[i] - changes[i - 1], gaps[i], 1.0 / 1024 + 1e-9) << i;
    EXPECT_EQ(BannerAnimator()->Textures().size(), 3u);
}

}  // namespace
