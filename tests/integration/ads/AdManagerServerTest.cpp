// The ad manager against real loopback servers: the ratio update through the HTTP wrapper and the
// file cache with the stand-in ad server, and the network check's HEAD requests.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/core/BackgroundWork.h"
#include "engine/core/Log.h"
#include "game/ads/AdRatio.h"
#include "game/ads/AdTestSupport.h"
#include "game/net/AdServerLog.h"
#include "game/net/HttpService.h"
#include "integration/net/AdServerProcess.h"
#include "platform/http/ScriptedServer.h"

namespace {

using namespace adtest;
using ProviderPtr = AdManager::ProviderPtr;

// Real transfers take real time: each frame of 10 ms virtual time waits 1 ms, so a loopback
// answer arrives long before any time-out measured in frame time.
template <class Pred>
bool Pump(engine::HeadlessHost& host, Pred done, double realSeconds = 10,
          std::chrono::microseconds pace = std::chrono::microseconds(1000)) {
    // The deadline is in real time, while host.StepFrame() moves only the virtual clock. At the
    // usual pace 10 real seconds allow at most about 10,000 frames, or 100 virtual seconds.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    // The condition is tested before the first step, so one that already holds costs no frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        host.StepFrame();
        std::this_thread::sleep_for(pace);
    }
    return true;
}

// Binary mode keeps line ends as they are, which the byte-for-byte cache comparison needs. A file
// that cannot be opened gives an empty string.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Gives each test its own server process and points the ad settings at it. Tests choose the answer
// by writing the ratio document into the server's data directory with Serve() or by setting a
// fault. They do so before Start() when the manager's own first update is to meet it, then pump
// frames until the transfer has ended.
class AdServerFixture : public AdManagerFixture {
protected:
    void SetUp() override {
        AdManagerFixture::SetUp();
        // A fatal failure here leaves SetUp() at once, and the test body is then not run.
        ASSERT_TRUE(server.Started())
            << "lumivale-adserver did not start: " << nettest::AdServerProcess::Binary();
        host.SetStep(0.01);
        Nembra::HttpService::Configure({});
        Nembra::NembraConst::SetAdsServer(server.BaseUrl());
        Nembra::NembraConst::CHECK_URL = "";
        Nembra::AdServerLog::Reset();
        // These four ids are the ones the tests' ratio documents can refer to. A name outside
        // them, such as "nobody" below, gets no place in a picker.
        for (const char* id : {"unity", "adMob", "selfAds", "nop"}) classes[id] = ScriptedClass(id);
        config->banner.Set(&Class("selfAds"), 1);
        config->banner.Set(&Class("nop"), 0);
        config->interstitial.Set(&Class("unity"), 100);
        config->interstitial.Set(&Class("adMob"), 1000);
        config->reward.Set(&Class("unity"), 10000);
    }
    void TearDown() override {
        Nembra::HttpService::Configure(
            {});  // closes kept-alive connections before the server stops
        AdManagerFixture::TearDown();
    }

    std::filesystem::path RatioFile() {
        return server.DataDir() / "ads/Lumivale/Android/ratio.json";
    }
    // The temporary stream is closed at the end of the statement, so the whole document is on disk
    // before the next frame can send a request. Truncating keeps no tail of a longer earlier
    // document.
    void Serve(const std::string& doc) {
        std::ofstream(RatioFile(), std::ios::binary | std::ios::trunc) << doc;
    }
    std::optional<std::string> Cached() {
        return Nembra::NFileCache::GetStringNow("adRatio_cache");
    }
    // Writes the cache file directly, without the manager. Call it before Start(), so that the
    // document is there when the manager first looks.
    void Cache(const std::string& doc) {
        std::ofstream(*Nembra::NFileCache::FileFor("adRatio_cache"), std::ios::binary) << doc;
    }
    // Runs one explicit update to its end (the one Init started is given time to end too).
    engine::Task<void> Update(AdManager& m) {
        // A completed task is not enough: the cache file may still be being written, and the tests
        // read it right after this returns.
        auto task = m.UpdateRatio();
        EXPECT_TRUE(Pump(host, [&] {
            return task.IsCompleted() && !Nembra::NFileCache::IsWriting("adRatio_cache");
        }));
        // The condition is never true, so this runs frames for 0.1 s of real time and returns
        // false, which is expected and ignored.
        Pump(
            host, [] { return false; }, 0.1);
        // The returned task still holds its error, so a caller such as RejectedUpdate can examine
        // it.
        if (task.IsFaulted()) task.StateRef()->MarkObserved();
        return task;
    }
    // Joins the state of all three pickers into one string, so that a test can compare a snapshot
    // from before an update with one from after it.
    std::string Pickers(AdManager& m) {
        return m.BannerPicker().picker.ToString() + " | " +
               m.InterstitialPicker().picker.ToString() + " | " +
               m.RewardVideoPicker().picker.ToString();
    }

    nettest::AdServerProcess server;
};

// The unregistered "nobody" is dropped together with its weight: the interstitial sum is 3 + 1 =
// 4, not 13. The uneven spaces and line breaks in the document would be lost if the cache held a
// re-serialised copy.
TEST_F(AdServerFixture, GoodDocumentReplacesThePickersAndIsCachedVerbatim) {
    const std::string doc =
        "{ \"banner\": {\"nop\": 100},\n  \"interstitial\": {\"selfAds\": 3, \"unity\": 1, "
        "\"nobody\": 9},"
        "\n  \"rewardVideo\": {\"adMob\": 7} }\n";
    Serve(doc);
    AdManager& m = Start();
    ASSERT_TRUE(Pump(
        host, [&] { return Cached() == doc && !Nembra::NFileCache::IsWriting("adRatio_cache"); }));
    // The cached text does not by itself show that the pickers have changed. The built-in reward
    // table holds only unity, so adMob appearing there marks the new one.
    ASSERT_TRUE(Pump(host, [&] {
        return m.RewardVideoPicker().picker.ToString().find("adMob") != std::string::npos;
    }));
    EXPECT_EQ(Pickers(m),
              "SumWeight: 100, Ratio: [nop:100], HasItem: True | "
              "SumWeight: 4, Ratio: [selfAds:3, unity:1], HasItem: True | "
              "SumWeight: 7, Ratio: [adMob:7], HasItem: True");
    EXPECT_EQ(ReadFile(*Nembra::NFileCache::FileFor("adRatio_cache")), doc);
}

// 2.5 goes down to 2 and 3.5 up to 4, for a sum of 6; rounding halves upwards would give 3 + 4 =
// 7. The reward weight "12" also shows that a number written as a string is accepted.
TEST_F(AdServerFixture, FractionalWeightsRoundHalfToEven) {
    Serve(
        R"({"banner": {}, "interstitial": {"unity": 2.5, "adMob": 3.5}, "rewardVideo": {"unity": "12"}})");
    AdManager& m = Start();
    Update(m);
    EXPECT_EQ(m.InterstitialPicker().picker.ToString(),
              "SumWeight: 6, Ratio: [unity:2, adMob:4], HasItem: True");
    EXPECT_EQ(m.RewardVideoPicker().picker.ToString(),
              "SumWeight: 12, Ratio: [unity:12], HasItem: True");
}

// A document the server cannot give well changes neither the pickers nor the cache.
class RejectedUpdate : public AdServerFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(RejectedUpdate, LeavesPickersAndCache) {
    const std::string cached =
        R"({"banner": {}, "interstitial": {"unity": 5}, "rewardVideo": {"unity": 1}})";
    // The cached table weighs unity, while the refused interstitial tables name adMob, so a
    // wrongly applied document would show in the comparison at the end.
    Cache(cached);
    std::string kind = GetParam();
    if (kind == "noRewardVideo") Serve(R"({"banner": {}, "interstitial": {"adMob": 1}})");
    if (kind == "badWeight")
        Serve(R"({"banner": {}, "interstitial": {"adMob": [1]}, "rewardVideo": {}})");
    if (kind == "status500") server.SetFault("ratio", {{"status", 500}});
    if (kind == "malformed") server.SetFault("ratio", {{"body", "malformed"}});
    if (kind == "noServer") server.Stop();
    // What a hostile server might send: none of it is applied or cached.
    const std::string table = R"({"banner": {}, "interstitial": {"adMob": 1}, "rewardVideo": {}})";
    // The explicit length is needed because the literal starts with a NUL, at which a plain C
    // string would end. The 12 bytes are the eleven written ones and the literal's own terminator.
    if (kind == "nulAndGarbage") Serve(table + std::string("\0\xff\xfe garbage", 12));
    // The document is 60,012 bytes long, under the 65,536-byte limit, so it is the nesting and not
    // the size that has to be refused.
    if (kind == "nested30000")
        Serve(R"({"banner": )" + std::string(30'000, '[') + std::string(30'000, ']') + "}");
    if (kind == "plusMinusWeight")
        Serve(R"({"banner": {}, "interstitial": {"adMob": "+-5"}, "rewardVideo": {}})");
    // Trailing spaces leave the JSON valid, so size is the only ground for refusal: 65,536 spaces
    // plus the table itself are over the limit.
    if (kind == "over64KiB") Serve(table + std::string(64 * 1024, ' '));
    AdManager& m = Start();
    std::string before = Pickers(m);
    auto task = Update(m);
    // The update ends faulted with what went wrong, never as a success.
    ASSERT_TRUE(task.IsFaulted()) << kind;
    EXPECT_NE(engine::DescribeError(task.StateRef()->Error()), "unknown error") << kind;
    EXPECT_EQ(Pickers(m), before);
    EXPECT_EQ(Cached(), cached);
}

// Each value needs its own branch in the test body. Without one the server would keep its ordinary
// document, and the expected fault would not come.
INSTANTIATE_TEST_SUITE_P(Cases, RejectedUpdate,
                         ::testing::Values("noRewardVideo", "badWeight", "status500", "malformed",
                                           "noServer", "nulAndGarbage", "nested30000",
                                           "plusMinusWeight", "over64KiB"));

TEST_F(AdServerFixture, VisibleBannerMovesWhenAnotherProviderComesInFront) {
    Serve(R"({"banner": {"selfAds": 1}, "interstitial": {}, "rewardVideo": {}})");
    AdManager& m = Start();
    Update(m);
    m.ShowBanner();
    ASSERT_TRUE(P("selfAds").bannerShowing);
    // A copy of the call record, so that a repeated update can be shown to have neither hidden nor
    // shown the banner again.
    std::vector<bool> before = P("selfAds").bannerCalls;

    // The same provider stays in front: nothing is called.
    Update(m);
    EXPECT_EQ(P("selfAds").bannerCalls, before);

    Serve(R"({"banner": {"adMob": 1}, "interstitial": {}, "rewardVideo": {}})");
    Update(m);
    EXPECT_FALSE(P("selfAds").bannerShowing);
    EXPECT_TRUE(P("adMob").bannerShowing);
    EXPECT_EQ(m.BannerPicker().Current()->Id(), "adMob");
}

TEST_F(AdServerFixture, EveryJsonParsingSuiteDocumentIsRejectedAndNothingCached) {
    AdManager& m = Start();
    Update(m);  // the demo document; then the cache is cleared again
    // The demo document was cached by the update above, and leaving it there would fail the first
    // check in the loop.
    std::filesystem::remove(*Nembra::NFileCache::FileFor("adRatio_cache"));
    std::string before = Pickers(m);
    auto dir = std::filesystem::path(LUMIVALE_TESTDATA_DIR) / "json-test-suite" / "test_parsing";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        Serve(ReadFile(entry.path()));
        // Calls UpdateRatio() directly because Update() spends a further 0.1 s of real time, which
        // over more than 300 files would add 30 s. The loop does not require a faulted task, only
        // that nothing reaches the cache.
        auto task = m.UpdateRatio();
        // A quicker pace: nothing here is timed in frame time but the client's 30-second limit.
        ASSERT_TRUE(Pump(
            host, [&] { return task.IsCompleted(); }, 10, std::chrono::microseconds(100)))
            << entry.path().filename();
        if (task.IsFaulted()) task.StateRef()->MarkObserved();
        ASSERT_FALSE(Cached().has_value()) << entry.path().filename();
        ++files;
    }
    // Keeps the test from passing on an empty or partly copied directory.
    EXPECT_GT(files, 300);
    EXPECT_EQ(Pickers(m), before);
}

// What the log says about the ad server at start-up, one case per row.
class StartupLogLines : public AdServerFixture {
protected:
    void SetUp() override {
        AdServerFixture::SetUp();
        // Capture starts after the base set-up, so the lines counted are those logged from here
        // on.
        engine::Log::StartCapture();
        engine::Log::SetEcho(false);
    }
    void TearDown() override {
        engine::Log::SetEcho(true);
        engine::Log::StopCapture();
        AdServerFixture::TearDown();
    }
    // Starts the manager and runs until its update and both app-record loads have ended.
    std::vector<std::string> StartAndSettle() {
        Start();
        Pump(host, [] {
            return Nembra::HttpService::Client().InFlight() == 0 &&
                   engine::BackgroundWork::Pending() == 0;
        });
        // Frames go on for a short while after both counts reach zero, so that lines logged in the
        // following frames are captured too.
        Pump(
            host, [] { return false; }, 0.1);
        return engine::Log::Captured();
    }
    // Counts the lines that contain the text, not its occurrences: a line holding it twice adds
    // one.
    static int Count(const std::vector<std::string>& lines, const std::string& part) {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::string RatioUrl() { return server.BaseUrl() + "/ads/Lumivale/Android/ratio"; }
};

TEST_F(StartupLogLines, NoServerGivesOneCalmLineAndTheDetailAtDebugLevel) {
    // The settings already point at this server's address, so the manager asks where nobody
    // answers any more.
    server.Stop();
    auto lines = StartAndSettle();
    EXPECT_EQ(Count(lines, "ads: server " + server.BaseUrl() +
                               " unreachable; using cached or built-in settings"),
              1);
    EXPECT_EQ(Count(lines, "error"), 0) << testing::PrintToString(lines);
    EXPECT_EQ(Count(lines, "ad ratios from " + RatioUrl() + ": "), 1);  // captured, not echoed
}

TEST_F(StartupLogLines, AnsweredServerAndCacheEachSayOnceWhatWasApplied) {
    // The cached and the served weights differ, so each expected line can come from only one of
    // the two sources.
    Cache(R"({"banner": {}, "interstitial": {"unity": 5}, "rewardVideo": {}})");
    Serve(
        R"({"banner": {"nop": 100}, "interstitial": {"unity": 1, "adMob": 2}, "rewardVideo": {"unity": 3}})");
    auto lines = StartAndSettle();
    // Each says which providers and weights the pickers now hold (an empty table leaves the
    // no-op provider).
    EXPECT_EQ(Count(lines,
                    "ads: ratios from the cache applied: banner nop=100; interstitial unity=5; "
                    "rewardVideo nop=100"),
              1)
        << testing::PrintToString(lines);
    EXPECT_EQ(
        Count(lines,
              "ads: ratios from " + RatioUrl() +
                  " applied: banner nop=100; interstitial unity=1 adMob=2; rewardVideo unity=3"),
        1)
        << testing::PrintToString(lines);
    EXPECT_EQ(Count(lines, "unreachable"), 0);
}

TEST_F(StartupLogLines, RefusedDocumentIsNamedWithItsUrlAndReason) {
    Serve(R"({"banner": {}, "interstitial": {"unity": "+-5"}, "rewardVideo": {}})");
    auto lines = StartAndSettle();
    EXPECT_EQ(Count(lines, "ad ratios from " + RatioUrl() + ": weight of unity has two signs"), 1)
        << testing::PrintToString(lines);
}

TEST_F(StartupLogLines, AnswerOverTheDocumentLimitIsRefusedWhileItArrives) {
    // 1,048,576 spaces make the answer over sixteen times the limit, while the JSON itself stays
    // valid.
    Serve(R"({"banner": {}, "interstitial": {}, "rewardVideo": {}})" + std::string(1 << 20, ' '));
    auto lines = StartAndSettle();
    EXPECT_EQ(Count(lines, "ad ratios from " + RatioUrl() + ": response larger than 65536 bytes"),
              1)
        << testing::PrintToString(lines);
    EXPECT_EQ(Count(lines, "unreachable"), 0);  // the server is there; its answer is refused
}

// A provider name is outside text: control characters in it reach the log only as escapes.
TEST_F(StartupLogLines, ControlCharactersInProviderNamesCannotForgeLines) {
    Serve(
        R"({"banner": {"x\nerror: forged\r\u001b[31m": [1]}, "interstitial": {}, "rewardVideo": {}})");
    auto lines = StartAndSettle();
    ASSERT_EQ(Count(lines, "ad ratios from " + RatioUrl() + ": weight of x"), 1)
        << testing::PrintToString(lines);
    // Looks at every captured line, since a forged one could stand anywhere in the log.
    for (const auto& l : lines) {
        EXPECT_EQ(l.find_first_of("\n\r\x1b"), std::string::npos) << l;
        EXPECT_FALSE(l.starts_with("error: forged"));
    }
    EXPECT_EQ(Count(lines, "weight of x\\nerror: forged\\r\\e[31m has an unusable kind"), 1)
        << testing::PrintToString(lines);
}

// The network check with real HEAD requests.
class NetworkCheckTest : public AdServerFixture {
protected:
    // A reward flow whose only video is loaded: shown exactly when the network check says yes.
    std::pair<RewardResult, double> LoadedVideoFlow() {
        AdManager& m = Start();
        m.SetHeaderCheck({});  // real HEAD requests through the wrapper
        P("unity").rewardLoaded = true;
        // The time is read from the host's virtual clock, so the limits on it below do not depend
        // on the speed of the machine.
        double start = host.Now();
        auto task = m.ShowRewardVideo(15, false, false, false);
        EXPECT_TRUE(Pump(host, [&] { return task.IsCompleted(); }));
        return {task.GetResult(), host.Now() - start};
    }
};

TEST_F(NetworkCheckTest, TheStandInServersServerHeaderMakesItStable) {
    auto [result, took] = LoadedVideoFlow();
    EXPECT_EQ(result.Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(P("unity").showRewardCalls, 1);
}

TEST_F(NetworkCheckTest, LowerCaseServerHeaderCounts) {
    testsupport::ScriptedServer lower([](const testsupport::ScriptedRequest&) {
        return testsupport::ScriptedReply::Status(200, "OK", "", "server: tiny\r\n");
    });
    testsupport::ScriptedServer none([](const testsupport::ScriptedRequest&) {
        return testsupport::ScriptedReply::Status(200, "OK");
    });
    // One server answers 200 without a Server header and the other sends it in lower case, so
    // success can come only from the lower-case one.
    Nembra::NembraConst::SetAdsServer(none.Url(""));
    Nembra::NembraConst::CHECK_URL = lower.Url("/check.txt");
    auto [result, took] = LoadedVideoFlow();
    EXPECT_EQ(result.Status(), AdsStatus::SUCCESS);
    EXPECT_EQ(P("unity").showRewardCalls, 1);
}

TEST_F(NetworkCheckTest, BothChecksFailingEndTheWaitEarly) {
    // One check is answered without the needed header and the other with 404, so both fail by an
    // answer and not by silence.
    server.SetFault("root", {{"noServerHeader", true}});
    server.SetFault("check", {{"status", 404}});
    auto [result, took] = LoadedVideoFlow();
    EXPECT_EQ(result.Status(), AdsStatus::INTERNAL_ERROR);
    EXPECT_EQ(P("unity").showRewardCalls, 0);
    EXPECT_LT(took, 1.0);  // both answered: no waiting out the 1.5 s
}

TEST_F(NetworkCheckTest, NoServerAtAllFailsFast) {
    Nembra::NembraConst::SetAdsServer("http://127.0.0.1:9");
    Nembra::NembraConst::CHECK_URL = "http://127.0.0.1:9/check.txt";
    auto [result, took] = LoadedVideoFlow();
    EXPECT_EQ(result.Status(), AdsStatus::INTERNAL_ERROR);
    EXPECT_LT(took, 1.0);
}

TEST_F(NetworkCheckTest, SilentServersAreGivenUpAfterOneAndAHalfSeconds) {
    server.SetFault("root", {{"hang", true}});
    server.SetFault("check", {{"hang", true}});
    auto [result, took] = LoadedVideoFlow();
    EXPECT_EQ(result.Status(), AdsStatus::INTERNAL_ERROR);
    // 1.5 virtual seconds are 150 frames of 10 ms, and the tolerance is five frames. At 1 ms or
    // more of real time each, the wait fits well inside Pump's 10 s.
    EXPECT_NEAR(took, 1.5, 0.05);
}

}  // namespace
