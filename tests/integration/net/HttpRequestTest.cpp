// The Nembra request wrapper against real loopback servers, driven by the headless frame loop.
#include "game/net/HttpRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/net/HttpRequestError.h"
#include "game/net/HttpService.h"
#include "game/net/NembraConst.h"
#include "game/net/WebRequestUtil.h"
#include "integration/net/AdServerProcess.h"
#include "platform/http/ScriptedServer.h"

using Nembra::HttpRequest;
using Nembra::HttpRequestError;
using Nembra::HttpResponse;
using testsupport::ScriptedReply;
using testsupport::ScriptedRequest;
using testsupport::ScriptedServer;

namespace {

// Checks the request wrapper end to end: real requests go to a loopback ad server process or to an
// in-process scripted server, while a headless host steps the frames that let them finish. Await
// turns a sent request into a response or a thrown error, and AwaitError turns that error into a
// value to inspect. The service configuration and the device model provider outlive a single test,
// so the fixture sets both before each test and resets them afterwards. Faults are set on the
// server before the request they should affect. The plain tests at the end use no fixture and
// build their own host.
class HttpRequestTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs against a server
        // that is not there. TearDown still runs.
        ASSERT_TRUE(server.Started())
            << "lumivale-adserver did not start: " << nettest::AdServerProcess::Binary();
        Nembra::HttpService::Configure({});
        // A fixed name makes the X-DEVICE value predictable on every machine.
        HttpRequest::SetDeviceModelProvider([] { return std::string("Test Machine 1"); });
    }
    void TearDown() override {
        HttpRequest::SetDeviceModelProvider({});
        Nembra::HttpService::Configure(
            {});  // closes kept-alive connections, so the server stops at once
    }

    // Steps the fixture's host until the task ends. A failed request leaves here as a thrown
    // HttpRequestError, which AwaitError relies on.
    HttpResponse Await(const HttpRequest& request) {
        return nettest::Finish(host, request.SendRequest());
    }
    // The error an awaited request raises (fails the test if it raises none).
    HttpRequestError AwaitError(const HttpRequest& request) {
        // Only HttpRequestError is caught. Another exception type passes through and fails the
        // test under its own name.
        try {
            Await(request);
        } catch (const HttpRequestError& e) {
            return e;
        }
        // FAIL() returns without a value and so cannot be used in a function that returns one.
        // ADD_FAILURE records the failure and lets the placeholder error below be returned.
        ADD_FAILURE() << "no request error";
        return HttpRequestError("", platform::HttpResult{});
    }
    // Adds no separator, so the path must bring its own leading slash.
    std::string Url(const std::string& path) { return server.BaseUrl() + path; }

    // Declared before the server, so the host is built first and destroyed last.
    engine::HeadlessHost host;
    nettest::AdServerProcess server;
};

struct Ratio {
    std::map<std::string, int> banner;
};
// With the default variant a missing key keeps the member's default and unknown keys are ignored.
// The reply's other sections, such as rewardVideo, therefore need no member here.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(Ratio, banner)

}  // namespace

TEST_F(HttpRequestTest, GetYieldsBodyTextAndHeaders) {
    HttpResponse r = Await(HttpRequest::Get(Url("/ads/Lumivale/Android/ratio")));
    EXPECT_TRUE(r.IsDone());
    // Has to be fatal, because the next lines dereference the optional.
    ASSERT_TRUE(r.Text().has_value());
    EXPECT_NE(r.Text()->find("\"rewardVideo\""), std::string::npos);
    EXPECT_EQ(r.Data()->size(), r.Text()->size());
    EXPECT_EQ(r.Headers().at("content-type"), "application/json; charset=utf-8");
    EXPECT_EQ(Nembra::WebRequestUtil::JsonTo<Ratio>(r).banner.at("selfAds"), 100);
}

// An answer with an error status is thrown, yet it still carries the status, the status line and
// the body. It is not a network error, because the server did answer.
TEST_F(HttpRequestTest, NotFoundRaisesTheRequestErrorWithStatusAndBody) {
    HttpRequestError e = AwaitError(HttpRequest::Get(Url("/app/NoSuchApp")));
    EXPECT_EQ(e.ResponseCode(), 404);
    EXPECT_EQ(e.Error(), "HTTP/1.1 404 Not Found");
    EXPECT_NE(e.Text().find("not found"), std::string::npos);
    EXPECT_FALSE(e.IsNetworkError());
}

// Neither status counts as an error, although 304 lies outside the 2xx range. The text must be
// present and empty: an optional without a value would not compare equal to "".
TEST_F(HttpRequestTest, NoContentAndNotModifiedYieldResponses) {
    for (int status : {204, 304}) {
        SCOPED_TRACE(status);
        server.SetFault("app", {{"status", status}});
        HttpResponse r = Await(HttpRequest::Get(Url("/app/Lumivale")));
        EXPECT_TRUE(r.IsDone());
        EXPECT_EQ(r.Text(), "");
    }
}

TEST_F(HttpRequestTest, HeadYieldsTheResponseHeaders) {
    HttpResponse r = Await(HttpRequest::Head(server.BaseUrl()));
    auto headers = r.Headers();
    // Looked up in two spellings to show that header names match whatever their case.
    ASSERT_TRUE(headers.contains("Server"));
    EXPECT_TRUE(headers.contains("server"));
    EXPECT_EQ(headers.at("Server"), "lumivale-adserver/1");
    EXPECT_EQ(r.Text(), "");
}

TEST_F(HttpRequestTest, SetRawUtf8SendsTheBytesAsPlainText) {
    ScriptedServer capture([](const ScriptedRequest&) { return ScriptedReply::Status(200, "OK"); });
    Await(HttpRequest::Post(capture.Url("/admobError")).SetRawUTF8("é"));
    auto reqs = capture.Requests();
    ASSERT_EQ(reqs.size(), 1u);
    // The two bytes are the UTF-8 form of the single character é, so the body went out without
    // conversion.
    EXPECT_EQ(reqs[0].body, "\xC3\xA9");
    EXPECT_EQ(reqs[0].headers["content-type"], "text/plain");
    EXPECT_EQ(reqs[0].headers["x-device"], "Test Machine 1");
}

TEST_F(HttpRequestTest, AddHeaderReplacesTheDeviceHeader) {
    ScriptedServer capture([](const ScriptedRequest&) { return ScriptedReply::Status(200, "OK"); });
    // The name is given in capitals and read back in lower case below. The caller's value must win
    // over the model that SetUp's provider supplies.
    Await(HttpRequest::Get(capture.Url("/")).AddHeader("X-DEVICE", "replaced"));
    ASSERT_EQ(capture.Requests().size(), 1u);
    EXPECT_EQ(capture.Requests()[0].headers["x-device"], "replaced");

    // The real server records what it got with each error report.
    Await(HttpRequest::Post(Url("/admobError"))
              .AddHeader("X-DEVICE", "replaced")
              .SetRawUTF8("LoadInterstitial: é"));
    // Read as soon as the answer is in, so the test counts on the server having written its record
    // before it replies. The first line must be this test's report.
    std::ifstream log(server.StateDir() / "admobError.jsonl");
    std::string line;
    std::getline(log, line);
    auto j = nlohmann::json::parse(line);
    EXPECT_EQ(j["device"], "replaced");
    EXPECT_EQ(j["body"], "LoadInterstitial: é");
}

TEST_F(HttpRequestTest, ServerThatNeverAnswersEndsInTheClientTimeOutWhileFramesRun) {
    // The time-out is the client's own, on the wall clock; a short one keeps the test quick
    // (the 30 s default is checked on a scripted clock in the platform tests).
    platform::HttpClientOptions options;
    // Must be configured before the request is sent. TearDown puts the defaults back for the next
    // test.
    options.requestTimeoutSeconds = 0.5;
    Nembra::HttpService::Configure(options);
    server.SetFault("app", {{"hang", true}});
    // Both starting points are taken before the send, so the whole wait is measured.
    int64_t startFrame = engine::Time::FrameCount();
    auto wallStart = std::chrono::steady_clock::now();
    auto task = HttpRequest::Get(Url("/app/Lumivale")).SendRequest();
    ASSERT_TRUE(nettest::StepUntil(
        host, [&] { return task.IsCompleted(); }, 20));
    // Ten milliseconds below the configured 500, to leave room for timer rounding.
    EXPECT_GE(std::chrono::steady_clock::now() - wallStart, std::chrono::milliseconds(490));
    // A send that blocked the loop would reach the time-out with hardly any frames counted.
    EXPECT_GE(engine::Time::FrameCount() - startFrame,
              100);  // the frame loop kept running throughout
    try {
        // The error is stored in the task and raised only when the result is fetched.
        task.GetResult();
        FAIL() << "no error";
    } catch (const HttpRequestError& e) {
        // A time-out is also a network error, and the code stays 0 because no status line ever
        // arrived.
        EXPECT_TRUE(e.IsTimeout());
        EXPECT_TRUE(e.IsNetworkError());
        EXPECT_EQ(e.ResponseCode(), 0);
    }
}

TEST_F(HttpRequestTest, TransportFaultsRaiseNetworkErrors) {
    // One fault drops the connection, the other cuts the body short. An incomplete body must raise
    // an error and not pass as a shorter response.
    for (const char* fault : {R"({"drop": true})", R"({"body": "truncated"})"}) {
        SCOPED_TRACE(fault);
        server.SetFault("ratio", nlohmann::json::parse(fault));
        HttpRequestError e = AwaitError(HttpRequest::Get(Url("/ads/Lumivale/Android/ratio")));
        EXPECT_TRUE(e.IsNetworkError());
        EXPECT_FALSE(e.Error().empty());
    }
    nettest::AdServerProcess gone;
    // The address is saved while the server still runs. After Stop() nothing listens there, which
    // gives a connection failure without guessing a free port.
    std::string closed = gone.BaseUrl();
    gone.Stop();
    EXPECT_TRUE(AwaitError(HttpRequest::Get(closed + "/")).IsNetworkError());
}

// The wrapper does not look inside the body, so broken JSON is still a successful request. The
// error appears only when the caller converts it.
TEST_F(HttpRequestTest, MalformedBodyArrivesAsAResponseForTheCallerToReject) {
    server.SetFault("ratio", {{"body", "malformed"}});
    HttpResponse r = Await(HttpRequest::Get(Url("/ads/Lumivale/Android/ratio")));
    EXPECT_THROW(Nembra::WebRequestUtil::JsonTo<Ratio>(r), nlohmann::json::exception);
}

TEST_F(HttpRequestTest, ARequestIsSentOnlyOnce) {
    HttpRequest request = HttpRequest::Get(Url("/"));
    Await(request);
    // The second send raises std::logic_error, not HttpRequestError: it is a misuse by the caller,
    // not a failed transfer. Being passed as a const reference does not make a request reusable.
    EXPECT_THROW(Await(request), std::logic_error);
}

TEST_F(HttpRequestTest, SeveralRequestsRunAtOnce) {
    server.SetFault("app", {{"delayMs", 300}});
    std::vector<engine::Task<HttpResponse>> tasks;
    auto wallStart = std::chrono::steady_clock::now();
    for (int i = 0; i < 8; ++i)
        tasks.push_back(HttpRequest::Get(Url("/app/Lumivale")).SendRequest());
    // Each check returns false at the first unfinished task, so stepping goes on until the slowest
    // one is done.
    ASSERT_TRUE(nettest::StepUntil(host, [&] {
        for (auto& t : tasks)
            if (!t.IsCompleted()) return false;
        return true;
    }));
    // Eight 300 ms answers in sequence would take 2.4 s.
    EXPECT_LT(std::chrono::steady_clock::now() - wallStart, std::chrono::milliseconds(2000));
    // GetResult would throw for a failed request, so this also shows that none of them failed.
    for (auto& t : tasks) EXPECT_TRUE(t.GetResult().IsDone());
}

TEST_F(HttpRequestTest, DeviceModelIsReadOnceAndSentWithEveryRequest) {
    int reads = 0;
    HttpRequest::SetDeviceModelProvider([&] {
        // The name changes with each read, so a second read would show up as "Model 2" in a header
        // as well as in the count.
        ++reads;
        return std::string("Model ") + std::to_string(reads);
    });
    ScriptedServer capture([](const ScriptedRequest&) { return ScriptedReply::Status(200, "OK"); });
    Await(HttpRequest::Get(capture.Url("/a")));
    Await(HttpRequest::Head(capture.Url("/b")));
    EXPECT_EQ(reads, 1);
    for (auto& r : capture.Requests()) EXPECT_EQ(r.headers["x-device"], "Model 1");
}

// Before completion the body is absent, which differs from the present but empty text of a
// finished 204. Converting it raises std::logic_error, not a JSON error.
TEST(HttpResponse, UnfinishedResponseReadsAsNone) {
    HttpResponse r;
    EXPECT_FALSE(r.IsDone());
    EXPECT_FALSE(r.Data().has_value());
    EXPECT_FALSE(r.Text().has_value());
    EXPECT_TRUE(r.Headers().empty());
    EXPECT_THROW(Nembra::WebRequestUtil::JsonTo<Ratio>(r), std::logic_error);
}

TEST(HttpService, PlainSendsCarryNoDeviceHeaderAndAreDrivenByTheFrameLoop) {
    engine::HeadlessHost host;  // a fresh frame loop: the poll must find its way back in
    ScriptedServer capture(
        [](const ScriptedRequest&) { return ScriptedReply::Status(200, "OK", "{}"); });
    std::optional<platform::HttpResult> out;
    // Send bypasses HttpRequest and reports through a callback instead of a task. The device
    // header belongs to HttpRequest, so none is expected here.
    Nembra::HttpService::Send(
        {"GET", capture.Url("/ads/Lumivale?lang=English&size=640x100"), {}, std::nullopt},
        [&](platform::HttpResult&& r) { out = std::move(r); });
    ASSERT_TRUE(nettest::StepUntil(host, [&] { return out.has_value(); }));
    EXPECT_EQ(out->body, "{}");
    ASSERT_EQ(capture.Requests().size(), 1u);
    EXPECT_EQ(capture.Requests()[0].headers.count("x-device"), 0u);
}

TEST(HttpService, AResetOfTheFrameLoopAbortsTransfersSentBeforeItWithoutTheirCallbacks) {
    // Atomic because the handler waits on it in another thread while the test goes on stepping
    // frames.
    std::atomic<bool> release{false};
    ScriptedServer server([&](const ScriptedRequest& req) {
        // The deadline ends the wait even if a failed assertion leaves the test before release is
        // set.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (req.target == "/held" && !release && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // Echoing the target shows below which request an answer belongs to.
        return ScriptedReply::Status(200, "OK", req.target);
    });
    Nembra::HttpService::Configure({});
    bool stale = false;
    // Started before the host goes out of scope, because the cancel line is logged while it is
    // being torn down.
    engine::Log::StartCapture();
    {
        engine::HeadlessHost before;
        Nembra::HttpService::Send({"GET", server.Url("/held"), {}, std::nullopt},
                                  [&](platform::HttpResult&&) { stale = true; });
        // Waits until the server has the request, so the reset hits a transfer that is truly open
        // and not one still waiting to be sent.
        ASSERT_TRUE(nettest::StepUntil(before, [&] { return !server.Requests().empty(); }));
    }  // the host's end resets the engine
    // Checked without stepping another frame: the reset itself must have dropped the transfer.
    EXPECT_EQ(Nembra::HttpService::Client().InFlight(), 0u);
    // The request still open is named, once.
    auto lines = engine::Log::Captured();
    engine::Log::StopCapture();
    EXPECT_EQ(std::count(lines.begin(), lines.end(),
                         "http: cancelled at exit, still open: GET " + server.Url("/held")),
              1)
        << testing::PrintToString(lines);
    // Lets the held handler reply now, when its transfer has already been cancelled.
    release = true;

    engine::HeadlessHost after;
    std::optional<platform::HttpResult> fresh;
    Nembra::HttpService::Send({"GET", server.Url("/fresh"), {}, std::nullopt},
                              [&](platform::HttpResult&& r) { fresh = std::move(r); });
    ASSERT_TRUE(nettest::StepUntil(after, [&] { return fresh.has_value(); }));
    EXPECT_EQ(fresh->body, "/fresh");
    // Extra frames give a late callback of the held request the chance to show itself before stale
    // is checked.
    after.StepFrames(10);
    EXPECT_FALSE(stale);
    Nembra::HttpService::Configure({});
}
