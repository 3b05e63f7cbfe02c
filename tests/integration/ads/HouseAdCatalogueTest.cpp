// The house-ad catalogue and the house-ad button against a scripted loopback server, which
// shows every request: the description without the device header, one request per miss, the
// shared preload record, and what failures leave behind.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "engine/core/Log.h"
#include "game/net/HttpRequest.h"
#include "game/net/NFileCache.h"
#include "game/net/NembraConst.h"
#include "integration/ads/HouseAdTestSupport.h"
#include "platform/http/ScriptedServer.h"
#include "support/GifBytes.h"

namespace {
using testsupport::ScriptedReply;
using testsupport::ScriptedRequest;

// Runs the catalogue and the house-ad buttons against a server inside the test process, whose
// replies Answer builds from the request target and a few fields of the fixture. A test points the
// game at Base(), starts a load, steps frames until it ends, then compares the record, the preload
// map and the request counters. The counters and the picture path are shared with the server's
// threads under one mutex, while the statuses and the picture switch are atomics that a test sets
// before it starts a load.
class HouseAdCatalogueTest : public housetest::HouseAdFixture {
protected:
    void SetUp() override {
        HouseAdFixture::SetUp();
        Nembra::HttpRequest::SetDeviceModelProvider([] { return std::string("Test Machine"); });
        gif = testsupport::MakeGif({10, 10}, 0);
    }
    void TearDown() override {
        // The provider is static state, so the fixed device name is taken out again here and does
        // not reach later tests.
        Nembra::HttpRequest::SetDeviceModelProvider({});
        HouseAdFixture::TearDown();
    }

    // Sorts requests by their target: a ratio request gets a 404, a target with "?lang=" is a
    // description, and whatever is left counts as a picture. The ratio answer returns before the
    // counters, so it does not disturb them.
    ScriptedReply Answer(const ScriptedRequest& r) {
        std::lock_guard lock(mutex);
        if (r.target.find("/ratio") != std::string::npos)
            return ScriptedReply::Status(404, "Not Found", "none");
        if (r.target.find("?lang=") != std::string::npos) {
            // Counted before the status is looked at, so a refused description counts as well. The
            // number also names the default picture: the third description points to /img/3.gif.
            ++descriptions;
            if (r.target.find("size=480x320") != std::string::npos) ++interstitialSized;
            if (descriptionStatus != 200)
                return ScriptedReply::Status(descriptionStatus, "Nope", "no");
            std::string path =
                imagePath.empty() ? "/img/" + std::to_string(descriptions) + ".gif" : imagePath;
            std::string body = withImage
                                   ? R"({"width": 1, "height": 1, "imageHost": ")" + Base() +
                                         R"(", "imagePath": ")" + path +
                                         R"(", "url": "https://example.org/a"})"
                                   : R"({"width": 1, "height": 1, "url": "https://example.org/a"})";
            return ScriptedReply::Status(200, "OK", body, "Content-Type: application/json\r\n");
        }
        if (imageStatus != 200) return ScriptedReply::Status(imageStatus, "Not Found", "gone");
        return ScriptedReply::Status(200, "OK", std::string(gif.begin(), gif.end()),
                                     "Content-Type: image/gif\r\n");
    }
    std::string Base() { return "http://127.0.0.1:" + std::to_string(server.Port()); }
    int Descriptions() {
        std::lock_guard lock(mutex);
        return descriptions;
    }
    // Descriptions asked for 480x320 (the buttons' size; the overlay's banner asks for 640x100).
    int ButtonDescriptions() {
        std::lock_guard lock(mutex);
        return interstitialSized;
    }

    std::mutex mutex;  // the reply script runs on the server's threads
    int descriptions = 0;
    int interstitialSized = 0;
    std::atomic<int> descriptionStatus{200};
    std::atomic<int> imageStatus{200};
    std::atomic<bool> withImage{true};
    std::string imagePath;  // the picture path the descriptions give (under `mutex`)
    testsupport::GifBytes gif;
    // Declared last, so it is built after the fields that Answer reads and destroyed before them.
    // Placed higher, a reply could still run on a server thread while the mutex or the picture
    // bytes are already gone.
    testsupport::ScriptedServer server{[this](const ScriptedRequest& r) { return Answer(r); }};
};

TEST_F(HouseAdCatalogueTest, DescriptionGoesWithoutDeviceHeaderAndAnEmptyLanguageIsTheDefault) {
    Nembra::NembraConst::SetAdsServer(Base());
    auto ad = Finish(SelfAdManager::Instance().LoadAdData("Lumivale", "", ""));
    ASSERT_TRUE(ad);
    EXPECT_EQ(ad->data, gif);
    EXPECT_EQ(ad->url, "https://example.org/a");
    auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The empty language has become "Japanese" in the request, while the empty size is sent on as
    // an empty parameter.
    EXPECT_EQ(requests[0].target, "/ads/Lumivale?lang=Japanese&size=");
    EXPECT_EQ(requests[0].headers.count("x-device"), 0u);
    EXPECT_EQ(requests[1].target, "/img/1.gif");
    EXPECT_EQ(requests[1].headers["x-device"], "Test Machine")
        << "the picture goes through the wrapper";
    EXPECT_TRUE(SelfAdManager::Instance().PreloadData().empty()) << "LoadAdData stores nothing";
}

TEST_F(HouseAdCatalogueTest, PreloadSharesOneRecordUntilItIsConsumed) {
    Nembra::NembraConst::SetAdsServer(Base());
    auto& catalogue = SelfAdManager::Instance();
    auto first = Finish(catalogue.PreloadAdData("Lumivale", "English", "480x320"));
    auto second = Finish(catalogue.PreloadAdData("Lumivale", "English", "480x320"));
    ASSERT_TRUE(first);
    // Compares pointers: the second preload has to give the very same record, not an equal copy.
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->key, "Lumivale_English_480x320");
    EXPECT_EQ(Descriptions(), 1);
    catalogue.ConsumePreloadData(first);
    auto third = Finish(catalogue.PreloadAdData("Lumivale", "English", "480x320"));
    EXPECT_EQ(Descriptions(), 2);
    EXPECT_NE(third, first);
}

TEST_F(HouseAdCatalogueTest, TwoPreloadsOfOneKeyInFlightShareTheFirstsRecord) {
    Nembra::NembraConst::SetAdsServer(Base());
    auto& catalogue = SelfAdManager::Instance();
    auto a = catalogue.PreloadAdData("Lumivale", "English", "480x320");
    auto b = catalogue.PreloadAdData("Lumivale", "English", "480x320");
    // No frame is stepped between the two calls above, so the second one meets the first while its
    // answer is still outstanding.
    ASSERT_TRUE(Until([&] { return a.IsCompleted() && b.IsCompleted(); }));
    ASSERT_TRUE(a.IsCompletedSuccessfully());
    ASSERT_TRUE(b.IsCompletedSuccessfully()) << "the second waits instead of failing";
    EXPECT_EQ(a.GetResult(), b.GetResult());
    EXPECT_EQ(catalogue.PreloadData().at("Lumivale_English_480x320"), a.GetResult());
    EXPECT_EQ(Descriptions(), 1);
}

TEST_F(HouseAdCatalogueTest, FailuresLeaveNoEntry) {
    Nembra::NembraConst::SetAdsServer(Base());
    auto& catalogue = SelfAdManager::Instance();
    struct Case {
        const char* what;
        int descriptionStatus, imageStatus;
        bool withImage;
        bool raises;      // the preload fails (else it yields no ad)
        size_t logLines;  // "error:" lines written by the catalogue
    };
    // Two kinds of failure are told apart. A missing picture or a refused description ends in a
    // null ad, and only the refusal is logged; a picture that cannot be fetched makes the task
    // itself fail and logs no such line.
    for (Case c : {Case{"a description without a picture", 200, 200, false, false, 0},
                   Case{"a description answered with 500", 500, 200, true, false, 1},
                   Case{"a picture answered with 404", 200, 404, true, true, 0}}) {
        SCOPED_TRACE(c.what);
        descriptionStatus = c.descriptionStatus;
        imageStatus = c.imageStatus;
        withImage = c.withImage;
        engine::Log::StartCapture();
        auto task = catalogue.PreloadAdData("Lumivale", "English", "480x320");
        // Waits for completion only, because the last case ends faulted and has no result to
        // fetch.
        ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
        if (c.raises) {
            EXPECT_TRUE(task.IsFaulted());
        } else {
            EXPECT_TRUE(task.IsCompletedSuccessfully());
            EXPECT_EQ(task.GetResult(), nullptr);
        }
        size_t lines = 0;
        for (auto& line : engine::Log::Captured())
            if (line.find("house ad request failed") != std::string::npos) ++lines;
        EXPECT_EQ(lines, c.logLines);
        engine::Log::StopCapture();
        EXPECT_TRUE(catalogue.PreloadData().empty());
    }
    // Each pass asks for one description, so the third pass, the one with the 404 picture, was
    // given /img/3.gif.
    EXPECT_FALSE(Nembra::NFileCache::GetNow("/img/3.gif")) << "a failed download caches nothing";
}

TEST_F(HouseAdCatalogueTest, APicturePathCannotOverwriteTheGamesOwnCacheEntries) {
    Nembra::NembraConst::SetAdsServer(Base());
    // Stored before the loads, so that a picture written over this entry would show up as changed
    // content at the end. The appInfo entry is not written here and has to stay absent.
    auto ratio = Nembra::NFileCache::PutString("adRatio_cache", "{}");
    ASSERT_TRUE(Until([&] { return ratio.IsCompleted(); }));
    for (const char* path : {"/adRatio_cache", "//appInfo", "/./adRatio_cache"}) {
        SCOPED_TRACE(path);
        {
            // The lock covers just the assignment. Answer takes the same mutex on a server thread,
            // so holding it through the wait below would keep the description from being answered.
            std::lock_guard lock(mutex);
            imagePath = path;
        }
        auto task = SelfAdManager::Instance().PreloadAdData("Lumivale", "English", "480x320");
        ASSERT_TRUE(Until([&] { return task.IsCompleted(); }));
        EXPECT_TRUE(task.IsFaulted());
    }
    EXPECT_EQ(Nembra::NFileCache::GetStringNow("adRatio_cache"), "{}");
    EXPECT_FALSE(Nembra::NFileCache::GetNow("appInfo"));
    EXPECT_TRUE(SelfAdManager::Instance().PreloadData().empty());
}

TEST_F(HouseAdCatalogueTest, AButtonWakingAndEnablingInOneFramePreloadsOnce) {
    Nembra::NembraConst::SetAdsServer(Base());
    StartAds();
    auto& button = AddButton("Title", "480x320");
    EXPECT_TRUE(button.lockInitialize);
    EXPECT_FALSE(button.image()->Enabled()) << "invisible while loading";
    EXPECT_FALSE(button.button()->Interactable());
    // The image is switched on when the ad has arrived, which makes it the signal that the load is
    // over and the button can be pressed.
    ASSERT_TRUE(Until([&] { return button.image()->Enabled(); }));
    EXPECT_EQ(ButtonDescriptions(), 1);
    button.button()->Press();
    EXPECT_EQ(*opened, (std::vector<std::string>{"https://example.org/a"}));
}

TEST_F(HouseAdCatalogueTest, AButtonDestroyedWhileLoadingIsLeftAlone) {
    Nembra::NembraConst::SetAdsServer(Base());
    StartAds();
    auto& button = AddButton("Title", "480x320");
    engine::SceneObject::Destroy(&button.Owner());
    // Destroying the button does not stop its load: the record still reaches the preload map, and
    // the frames after that give the waiting code its chance to resume.
    ASSERT_TRUE(Until([&] { return !SelfAdManager::Instance().PreloadData().empty(); }));
    host.StepFrames(10);  // the load resumes, finds the object gone and stops
    EXPECT_EQ(ButtonDescriptions(), 1);
}

TEST_F(HouseAdCatalogueTest, AButtonWithoutAnAdStaysInvisibleForGood) {
    Nembra::NembraConst::SetAdsServer(Base());
    descriptionStatus = 404;
    StartAds();
    auto& button = AddButton("GameOver", "480x320");
    ASSERT_TRUE(Until([&] {
        return ButtonDescriptions() == 1 && !SelfAdManager::Instance().PreloadData().size();
    }));
    // The counter rises while the 404 is still being put together, and the map is empty from the
    // start, so the wait above can end before the button has heard of the failure. These frames
    // let the answer arrive.
    host.StepFrames(30);
    EXPECT_FALSE(button.image()->Enabled());
    EXPECT_TRUE(button.lockInitialize);
    button.button()->Press();
    EXPECT_TRUE(opened->empty());
    // From here on the server would deliver an ad, so an unchanged counter shows that neither
    // Refresh nor hiding and showing the button sent a request.
    descriptionStatus = 200;
    button.Refresh();
    button.Owner().SetActive(false);
    button.Owner().SetActive(true);
    host.StepFrames(30);
    EXPECT_EQ(ButtonDescriptions(), 1) << "no retry while the lock stays set";
}

}  // namespace
