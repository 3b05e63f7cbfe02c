// The simulated ad networks on the headless clock, with the server's answers handed in by a
// scripted sender: latency, failures, silence, the countdown and the close control.
#include <gtest/gtest.h>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Time.h"
#include "engine/task/Scheduler.h"
#include "platform/ads/AdNetworkSdks.h"
#include "platform/ads/sim/SimulatedAdScreen.h"

using namespace platform::ads;

namespace {

// Plays the simulated ad SDKs on a stepped clock and compares what listeners hear, and when, with
// expected lists. Serve installs a fake sender that notes each URL and answers a frame later.
// Tests then load an ad, advance the host and read the recorded events, which carry the engine
// time as a prefix. The SDKs are shared by the process, so they are configured before use and
// reset after each test.
class SimulatedAdsTest : public ::testing::Test {
protected:
    void TearDown() override { AdNetworkSdks::Reset(); }

    // Simulated SDKs whose server answers every load with `answer` (a JSON text) in the next
    // frame, or fails as a network failure when `answer` is empty.
    void Serve(std::string answer, bool withServer = true) {
        SimulationSettings s;
        // Without a server both the address and the sender stay unset, which is a different case
        // from a server that refuses.
        if (withServer) {
            s.serverUrl = "http://sim.test";
            // The answer is captured by value because the sender is called long after Serve has
            // returned.
            s.send = [this, answer](platform::HttpRequestData req,
                                    platform::HttpClient::Callback done) {
                asked.push_back(req.url);
                platform::HttpResult r;
                if (answer.empty()) {
                    r.failure = platform::HttpFailure::Network;
                    r.error = "refused";
                } else {
                    r.status = 200;
                    r.body = answer;
                }
                // Answering in the next frame keeps the callback out of the load call, as with a
                // real transfer. The lambda is mutable so that the result can be moved out of it.
                engine::Scheduler::NextFrame([done, r]() mutable { done(std::move(r)); });
            };
        }
        AdNetworkSdks::ConfigureSimulation(std::move(s));
    }
    // Attaches recorders to an interstitial and loads it; returns it.
    std::shared_ptr<AdMobInterstitial> LoadInterstitial() {
        // The recorders are attached before LoadAd, so no event can be missed.
        auto ad = AdNetworkSdks::AdMob()->CreateInterstitial("unit");
        ad->OnAdLoaded.AddListener([this] { events.push_back(At("loaded")); });
        ad->OnAdFailedToLoad.AddListener(
            [this](const std::string& m) { events.push_back(At("failed " + m)); });
        ad->OnAdClosed.AddListener([this] { events.push_back(At("closed")); });
        ad->LoadAd({});
        return ad;
    }
    // Puts the engine time in front with two decimals, so an event at 2.5 seconds reads "2.50
    // loaded". One string then checks both order and timing.
    static std::string At(const std::string& what) {
        char when[32];
        std::snprintf(when, sizeof when, "%.2f ", engine::Time::Seconds());
        return when + what;
    }

    // Steps of a hundredth of a second match the two decimals of the event stamps.
    engine::HeadlessHost host{0.01};
    std::vector<std::string> asked;
    std::vector<std::string> events;
};

TEST_F(SimulatedAdsTest, LoadsAnswerAfterTheServersLatencyWithItsOutcome) {
    struct Case {
        std::string answer;
        std::vector<std::string> events;
    } cases[] = {
        {R"({"fill": true, "latencyMs": 2500})", {"2.50 loaded"}},
        {R"({"fill": false, "latencyMs": 1000, "message": "No fill."})", {"1.00 failed No fill."}},
        {R"({"fill": true, "neverAnswer": true})", {}},
        {"not json", {"5.00 failed Network error: not a simulation answer"}},
        {R"({"id": "Lumivale"})", {"5.00 failed Network error: not a simulation answer"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        // Starts the clock again from zero, so each case's stamps count from its own load. The
        // recorded lists belong to the fixture and have to be emptied separately.
        engine::ResetEngine();
        events.clear();
        asked.clear();
        Serve(c.answer);
        auto ad = LoadInterstitial();
        EXPECT_TRUE(events.empty());  // never inside the call
        // Far beyond the latest expected event at 5.00, so an empty list means real silence and
        // not a late answer.
        host.AdvanceSeconds(100);
        EXPECT_EQ(events, c.events);
        // One URL even after a failure: a failed load is not retried by itself.
        EXPECT_EQ(asked, std::vector<std::string>{"http://sim.test/sim/adMob/interstitial"});
        EXPECT_EQ(ad->IsLoaded(), c.events.size() == 1 && c.events[0].ends_with("loaded"));
    }
}

TEST_F(SimulatedAdsTest, WithoutAServerALoadFailsAfterTheConnectTimeOut) {
    // First no server is configured at all, then one whose sender reports a network failure after
    // a frame. Both must fail at the same moment, 5.00.
    for (bool serverAddress : {false, true}) {
        SCOPED_TRACE(serverAddress);
        engine::ResetEngine();
        events.clear();
        Serve("", serverAddress);
        auto ad = LoadInterstitial();
        host.AdvanceSeconds(4.99);
        EXPECT_TRUE(events.empty());
        // 4.99 plus 0.02 gives 5.01, just past the time-out.
        host.AdvanceSeconds(0.02);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_TRUE(events[0].starts_with("5.00 failed Network error")) << events[0];
    }
}

TEST_F(SimulatedAdsTest, AdMobInterstitialShowsATestAdUntilItsCloseControl) {
    Serve(R"({"fill": true})");
    auto ad = LoadInterstitial();
    host.AdvanceSeconds(0.1);
    ad->Show();
    // Half a minute on screen adds no event, so the ad does not close by itself.
    host.AdvanceSeconds(30);
    EXPECT_EQ(events, std::vector<std::string>{"0.02 loaded"});
    EXPECT_TRUE(AdNetworkSdks::CloseShownAd());
    // Shown at 0.10 and closed 30 seconds later. No frame is stepped in between, so the closed
    // event is raised inside CloseShownAd.
    EXPECT_EQ(events.back(), "30.10 closed");
    EXPECT_FALSE(ad->IsLoaded());
    EXPECT_FALSE(AdNetworkSdks::CloseShownAd());  // nothing left on screen
}

TEST_F(SimulatedAdsTest, RewardedVideoRewardsAfterItsCountdownAndNotWhenClosedEarlier) {
    // The video is shown at 1.00 and its countdown takes five seconds. Closing after 5.5 gives the
    // reward at 6.00 and the close at 6.50; closing after 4.5 ends it at 5.50 with no reward.
    for (double closeAfter : {5.5, 4.5}) {
        SCOPED_TRACE(closeAfter);
        engine::ResetEngine();
        events.clear();
        Serve(R"({"fill": true})");
        auto video = AdNetworkSdks::AdMob()->RewardedVideo();
        video->OnAdRewarded.AddListener([this] { events.push_back(At("rewarded")); });
        video->OnAdClosed.AddListener([this] { events.push_back(At("closed")); });
        video->LoadAd({}, "unit");
        host.AdvanceSeconds(1);
        ASSERT_TRUE(video->IsLoaded());
        video->Show();
        host.AdvanceSeconds(closeAfter);
        AdNetworkSdks::CloseShownAd();
        if (closeAfter > 5)
            EXPECT_EQ(events, (std::vector<std::string>{"6.00 rewarded", "6.50 closed"}));
        else
            EXPECT_EQ(events, (std::vector<std::string>{"5.50 closed"}));
    }
}

// Writes the four Unity callbacks into one list, so their order across placements can be compared.
// The show result is kept as its number: below, 1 stands for a skipped video and 2 for a finished
// one.
class Listener : public UnityAdsListener {
public:
    void OnUnityAdsReady(const std::string& p) override { calls.push_back("ready " + p); }
    void OnUnityAdsDidError(const std::string& m) override { calls.push_back("error " + m); }
    void OnUnityAdsDidStart(const std::string& p) override { calls.push_back("start " + p); }
    void OnUnityAdsDidFinish(const std::string& p, UnityShowResult r) override {
        calls.push_back("finish " + p + " " + std::to_string(static_cast<int>(r)));
    }
    std::vector<std::string> calls;
};

TEST_F(SimulatedAdsTest, UnityPlacementsGetReadyByThemselvesAndAgainAfterEachShow) {
    Serve(R"({"fill": true, "latencyMs": 500})");
    auto sdk = AdNetworkSdks::Unity();
    Listener listener;
    sdk->AddListener(&listener);
    sdk->Initialize("1234567", true);
    // Checked before a frame is stepped: Initialize itself asks for both placements, with no load
    // call from the game.
    EXPECT_EQ(asked, (std::vector<std::string>{"http://sim.test/sim/unity/interstitial",
                                               "http://sim.test/sim/unity/rewardVideo"}));
    EXPECT_FALSE(sdk->IsReady("rewardedVideo"));
    // Just past the 500 ms latency of the answer.
    host.AdvanceSeconds(0.51);
    EXPECT_TRUE(sdk->IsReady("video"));
    EXPECT_TRUE(sdk->IsReady("rewardedVideo"));

    sdk->Show("rewardedVideo");  // closed before its countdown: skipped
    host.AdvanceSeconds(1);
    AdNetworkSdks::CloseShownAd();
    EXPECT_FALSE(sdk->IsReady("rewardedVideo"));  // the next one is on its way
    sdk->Show("video");  // an interstitial placement has no countdown: finished
    AdNetworkSdks::CloseShownAd();
    // Each placement is requested again once its ad is closed, so another 0.51 seconds brings both
    // back. The rewarded one was closed first and is ready first.
    host.AdvanceSeconds(0.51);
    EXPECT_TRUE(sdk->IsReady("rewardedVideo"));
    EXPECT_EQ(listener.calls,
              (std::vector<std::string>{"ready video", "ready rewardedVideo", "start rewardedVideo",
                                        "finish rewardedVideo 1", "start video", "finish video 2",
                                        "ready rewardedVideo", "ready video"}));
    // The SDK was given a plain pointer to a local object, so it has to be taken out before the
    // listener goes out of scope.
    sdk->RemoveListener(&listener);
}

}  // namespace
