/*
 * Exercises the HTTP client against loopback servers with scripted answers. The simple cases go
 * through Fetch, which sends one request and polls the client until its callback has stored a
 * result; others call Send themselves to control the polling, the clock or the client's lifetime.
 * Two tests bring in a HeadlessHost instead of polling, to check how results travel through the
 * frame loop.
 */
#include "platform/http/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/core/FrameLoop.h"
#include "engine/core/HeadlessHost.h"
#include "platform/http/ScriptedServer.h"

using platform::HttpClient;
using platform::HttpClientOptions;
using platform::HttpFailure;
using platform::HttpRequestData;
using platform::HttpResult;
using testsupport::ScriptedReply;
using testsupport::ScriptedRequest;
using testsupport::ScriptedServer;

namespace {

// Pumps the client (as a frame loop would) until `done` holds; network I/O needs real time.
template <class Pred>
bool PumpUntil(HttpClient& client, Pred done, double seconds = 10) {
    // Wall-clock time bounds the wait even when the client runs on an injected clock. `done` is
    // tested first, so a condition that already holds returns true without a poll.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        client.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// Turns the callback interface into a blocking call. If nothing arrives within 10 seconds the
// expectation fails and a default HttpResult is returned, so the caller's own checks still run.
HttpResult Fetch(HttpClient& client, HttpRequestData request) {
    std::optional<HttpResult> out;
    client.Send(std::move(request), [&](HttpResult&& r) { out = std::move(r); });
    EXPECT_TRUE(PumpUntil(client, [&] { return out.has_value(); }));
    return out.value_or(HttpResult{});
}

HttpRequestData Get(const std::string& url) {
    return {"GET", url, {}, std::nullopt};
}

}  // namespace

TEST(HttpClient, GetReturnsStatusBodyAndHeadersOfTheFinalResponse) {
    ScriptedServer server([](const ScriptedRequest&) {
        return ScriptedReply::Status(200, "OK", "hello",
                                     "X-Thing: a\r\nx-thing: b\r\nServer: test\r\n");
    });
    HttpClient client;
    HttpResult r = Fetch(client, Get(server.Url("/x")));
    EXPECT_TRUE(r.Received());
    EXPECT_FALSE(r.IsError());
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.statusLine, "HTTP/1.1 200 OK");
    EXPECT_EQ(r.body, "hello");
    EXPECT_EQ(r.headers.at("SERVER"), "test");   // names compare without regard to case
    EXPECT_EQ(r.headers.at("X-Thing"), "a, b");  // repeated headers are joined
}

// An HTTP error is still a complete response: Received and IsError are both true, and `error`
// carries the status line.
TEST(HttpClient, ErrorStatusIsAnErrorThatKeepsTheBody) {
    ScriptedServer server(
        [](const ScriptedRequest&) { return ScriptedReply::Status(404, "Not Found", "nope"); });
    HttpClient client;
    HttpResult r = Fetch(client, Get(server.Url()));
    EXPECT_TRUE(r.Received());
    EXPECT_TRUE(r.IsError());
    EXPECT_EQ(r.status, 404);
    EXPECT_EQ(r.error, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(r.body, "nope");
}

TEST(HttpClient, SendsMethodHeadersAndRawBody) {
    ScriptedServer server([](const ScriptedRequest&) { return ScriptedReply::Status(200, "OK"); });
    HttpClient client;
    // The explicit length keeps the body as two raw bytes, and no content type is given, which is
    // what the octet-stream check below depends on.
    HttpRequestData post{
        "POST", server.Url("/p"), {{"X-DEVICE", "box"}}, std::string("\x01\x02", 2)};
    Fetch(client, post);
    Fetch(client, {"HEAD", server.Url("/h"), {}, std::nullopt});
    Fetch(client, {"POST", server.Url("/empty"), {}, std::nullopt});
    auto reqs = server.Requests();
    ASSERT_EQ(reqs.size(), 3u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].headers["x-device"], "box");
    EXPECT_EQ(reqs[0].body, std::string("\x01\x02", 2));
    // A raw body without a declared type is not passed off as a form.
    EXPECT_EQ(reqs[0].headers["content-type"], "application/octet-stream");
    // With `Expect: 100-continue` a client holds its body back for an interim answer, and
    // ScriptedServer sends none.
    EXPECT_EQ(reqs[0].headers.count("expect"), 0u);
    EXPECT_EQ(reqs[1].method, "HEAD");
    EXPECT_EQ(reqs[2].method, "POST");
    EXPECT_EQ(reqs[2].headers["content-length"], "0");
}

TEST(HttpClient, ManyTransfersRunAtOnce) {
    // An answer waits until six requests (the per-host connection limit) have arrived: only
    // transfers running side by side get past it quickly; the rest queue and follow.
    constexpr int N = 12, AT_ONCE = 6;
    // The server runs the script on a thread per connection, hence the atomic. If transfers ran
    // one after another, the first would wait out its 5 seconds and answer "1", and `together`
    // would stay below 12. Side by side, the sixth arrival frees the first six, and requests 7 to
    // 12 find the count already high enough.
    std::atomic<int> arrived{0};
    ScriptedServer server([&](const ScriptedRequest&) {
        ++arrived;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (arrived < AT_ONCE && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ScriptedReply::Status(200, "OK", std::to_string(arrived.load()));
    });
    HttpClient client;
    int done = 0, together = 0;
    for (int i = 0; i < N; ++i)
        client.Send(Get(server.Url("/" + std::to_string(i))), [&](HttpResult&& r) {
            ++done;
            // An empty body counts as 0, because std::stoi would throw on it.
            together += std::stoi(r.body.empty() ? "0" : r.body) >= AT_ONCE;
        });
    // Queued transfers count as in flight too: all 12, although only 6 can be connected.
    EXPECT_EQ(client.InFlight(), static_cast<size_t>(N));
    ASSERT_TRUE(PumpUntil(client, [&] { return done == N; }));
    EXPECT_EQ(together, N);
    EXPECT_EQ(client.InFlight(), 0u);
}

// The time-out is driven by `now`, which the client reads through its clock option, so 30 seconds
// pass without waiting. The server holds the connection open without sending a byte.
TEST(HttpClient, WholeRequestTimeOutFollowsTheGivenClock) {
    ScriptedServer server([](const ScriptedRequest&) { return ScriptedReply{"", true}; });
    double now = 1000;
    HttpClientOptions options;
    options.clock = [&] { return now; };
    HttpClient client(options);
    std::optional<HttpResult> out;
    client.Send(Get(server.Url()), [&](HttpResult&& r) { out = std::move(r); });
    // Waits until the server has the request, so the time-out strikes a transfer that is really
    // under way and not one still connecting.
    PumpUntil(client, [&] { return server.Requests().size() == 1; });
    // At 1029.9 the transfer is 29.9 s old and must live; the step to 1030 reaches the limit of 30
    // and ends it.
    now += 29.9;
    client.Poll();
    EXPECT_FALSE(out.has_value());
    now += 0.1;
    client.Poll();
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->failure, HttpFailure::Timeout);
    EXPECT_TRUE(out->IsError());
    EXPECT_EQ(out->error, "Request timeout after 30 s");
}

TEST(HttpClient, ResponsesOverTheSizeLimitAreRefused) {
    struct Case {
        const char* name;
        std::string reply;
    };
    const std::string big(5000, 'x');
    // The declared 5000 can be refused from the header alone. The chunked reply states no total
    // (hex 1388 is 5000, the size of its one chunk), so the limit of 4096 has to hold while the
    // bytes are counted.
    std::vector<Case> cases = {
        {"declared length",
         "HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\n" + big},
        {"undeclared chunked",
         "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\nConnection: close\r\n\r\n1388\r\n" +
             big + "\r\n0\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server([&](const ScriptedRequest&) { return ScriptedReply{c.reply}; });
        HttpClientOptions options;
        options.maxResponseBytes = 4096;
        HttpClient client(options);
        HttpResult r = Fetch(client, Get(server.Url()));
        EXPECT_TRUE(r.IsError());
        EXPECT_EQ(r.failure, HttpFailure::TooLarge);
        EXPECT_TRUE(r.body.empty());
    }
}

TEST(HttpClient, ARequestMayAskForALowerSizeLimit) {
    const std::string body(5000, 'x');
    ScriptedServer server(
        [&](const ScriptedRequest&) { return ScriptedReply::Status(200, "OK", body); });
    HttpClient client;
    HttpRequestData small = Get(server.Url());
    // Tests both sides of the edge: a body of 5000 is too large for 4999 and passes at exactly
    // 5000, so the limit is inclusive.
    small.maxResponseBytes = 4999;
    EXPECT_EQ(Fetch(client, small).failure, HttpFailure::TooLarge);
    small.maxResponseBytes = 5000;
    EXPECT_EQ(Fetch(client, small).body, body);
}

TEST(HttpClient, DefaultLimitsAreTheDocumentedOnes) {
    HttpClient client;
    EXPECT_EQ(client.Options().connectTimeoutSeconds, 10.0);
    EXPECT_EQ(client.Options().requestTimeoutSeconds, 30.0);
    EXPECT_EQ(client.Options().maxRedirects, 5);
    EXPECT_EQ(client.Options().maxResponseBytes, 16u << 20);
}

TEST(HttpClient, SixteenMebibyteLimitHoldsByDefault) {
    // 16 x 1024 x 1024 is 16777216, so the header claims one byte too many. No body follows, so
    // the refusal must come from the declared length.
    ScriptedServer server([](const ScriptedRequest&) {
        return ScriptedReply{
            "HTTP/1.1 200 OK\r\nContent-Length: 16777217\r\nConnection: close\r\n\r\n"};
    });
    HttpClient client;
    HttpResult r = Fetch(client, Get(server.Url()));
    EXPECT_EQ(r.failure, HttpFailure::TooLarge);
}

TEST(HttpClient, FollowsAtMostFiveRedirects) {
    // /r/N redirects to /r/N-1; /r/0 answers.
    ScriptedServer server([](const ScriptedRequest& req) {
        // "/r/5" loses its first three characters and leaves 5. Starting at 5 takes five redirects
        // to reach /r/0, the most allowed; starting at 6 needs a sixth and is refused.
        int n = std::stoi(req.target.substr(3));
        if (n == 0) return ScriptedReply::Status(200, "OK", "landed");
        return ScriptedReply::Status(302, "Found", "",
                                     "Location: /r/" + std::to_string(n - 1) + "\r\n");
    });
    HttpClient client;
    HttpResult five = Fetch(client, Get(server.Url("/r/5")));
    EXPECT_EQ(five.status, 200);
    EXPECT_EQ(five.body, "landed");
    HttpResult six = Fetch(client, Get(server.Url("/r/6")));
    EXPECT_EQ(six.failure, HttpFailure::Refused);
}

TEST(HttpClient, OnlyHttpAndHttpsAreSpoken) {
    ScriptedServer server([](const ScriptedRequest&) {
        return ScriptedReply::Status(302, "Found", "", "Location: file:///etc/passwd\r\n");
    });
    HttpClient client;
    // These schemes are refused outright. When a redirect leads to one, the test asks only for an
    // error and a status other than 200.
    EXPECT_EQ(Fetch(client, Get("file:///etc/passwd")).failure, HttpFailure::Refused);
    EXPECT_EQ(Fetch(client, Get("ftp://127.0.0.1/x")).failure, HttpFailure::Refused);
    HttpResult redirected = Fetch(client, Get(server.Url()));
    EXPECT_TRUE(redirected.IsError());
    EXPECT_NE(redirected.status, 200);
}

TEST(HttpClient, NetworkFailuresAreReported) {
    int port;
    {
        // The server lives just long enough to give its port number. Leaving the block closes the
        // listening socket, so the connection is then refused.
        ScriptedServer gone([](const ScriptedRequest&) { return ScriptedReply{}; });
        port = gone.Port();
    }
    HttpClient client;
    HttpResult refused = Fetch(client, Get("http://127.0.0.1:" + std::to_string(port) + "/"));
    EXPECT_EQ(refused.failure, HttpFailure::Network);
    EXPECT_EQ(refused.status, 0);

    ScriptedServer dropper([](const ScriptedRequest&) {
        ScriptedReply r;
        // The connection is accepted and the request read, then closed without a byte, so the
        // client sees a failure after connecting rather than before.
        r.closeFirst = true;
        return r;
    });
    HttpResult empty = Fetch(client, Get(dropper.Url()));
    EXPECT_EQ(empty.failure, HttpFailure::Network);
    EXPECT_FALSE(empty.error.empty());
}

TEST(HttpClient, CancelledTransfersNeverCallBack) {
    ScriptedServer server(
        [](const ScriptedRequest&) { return ScriptedReply::Status(200, "OK", "x"); });
    HttpClient client;
    bool called = false;
    auto id = client.Send(Get(server.Url()), [&](HttpResult&&) { called = true; });
    // Cancel takes effect at once, before any poll, and the callback is dropped; destroying the
    // client, in the next test, does call back.
    client.Cancel(id);
    EXPECT_EQ(client.InFlight(), 0u);
    for (int i = 0; i < 50; ++i) client.Poll();
    EXPECT_FALSE(called);
}

TEST(HttpClient, DestroyingTheClientEndsTransfersAsCancelled) {
    ScriptedServer server([](const ScriptedRequest&) { return ScriptedReply{"", true}; });
    // Declared outside the block because the client's destructor writes to it through the
    // callback.
    std::optional<HttpResult> out;
    {
        HttpClient client;
        client.Send(Get(server.Url()), [&](HttpResult&& r) { out = std::move(r); });
        client.Poll();
    }
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->failure, HttpFailure::Cancelled);
}

TEST(HttpClient, CallbacksMayStartNewTransfers) {
    ScriptedServer server(
        [](const ScriptedRequest& req) { return ScriptedReply::Status(200, "OK", req.target); });
    HttpClient client;
    std::string second;
    // The second Send is made while the client is still delivering the first result, so its
    // bookkeeping must allow a new transfer at that moment.
    client.Send(Get(server.Url("/1")), [&](HttpResult&&) {
        client.Send(Get(server.Url("/2")), [&](HttpResult&& r) { second = r.body; });
    });
    ASSERT_TRUE(PumpUntil(client, [&] { return !second.empty(); }));
    EXPECT_EQ(second, "/2");
}

TEST(HttpClient, FramesKeepSteppingWhileTheServerHoldsTheAnswerAndTheResultArrivesOnTheMainThread) {
    // The server answers only after 30 more frames have run, so a frame that waited on the
    // network would wait for ever (here: until the server gives up after 5 s).
    std::atomic<int> frames{0};
    ScriptedServer server([&](const ScriptedRequest&) {
        // Counted from the frame at which the script starts, so 30 further steps are needed. The
        // server's thread reads `frames` while the test raises it, hence the atomic.
        int until = frames + 30;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (frames < until && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return ScriptedReply::Status(200, "OK", frames >= until ? "held" : "gave up");
    });
    engine::HeadlessHost host;
    HttpClient client;  // never polled: the frame loop alone brings the result back
    std::optional<HttpResult> out;
    std::thread::id calledOn;
    client.Send(Get(server.Url()), [&](HttpResult&& r) {
        calledOn = std::this_thread::get_id();
        out = std::move(r);
    });
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::chrono::steady_clock::duration longest{};
    while (!out && std::chrono::steady_clock::now() < end) {
        auto f0 = std::chrono::steady_clock::now();
        host.StepFrame();
        // A frame that blocked on the answer would last until the server gave up after about 5 s,
        // far over the 1 s limit checked below.
        longest = std::max(longest, std::chrono::steady_clock::now() - f0);
        ++frames;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->body, "held");
    EXPECT_EQ(calledOn, std::this_thread::get_id());
    EXPECT_LT(longest, std::chrono::seconds(1));
    EXPECT_EQ(client.InFlight(), 0u);
}

TEST(HttpClient, AResultPostedForAClientThatIsGoneIsDropped) {
    ScriptedServer server(
        [](const ScriptedRequest&) { return ScriptedReply::Status(200, "OK", "x"); });
    engine::HeadlessHost host;
    int calls = 0;
    {
        HttpClient client;
        client.Send(Get(server.Url()), [&](HttpResult&&) { ++calls; });
        // Wait until the transfer has finished on the network thread and its delivery is queued
        // on the frame loop, so the client goes with a delivery still to run.
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (engine::FrameLoop::PendingPosts() == 0 && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GT(engine::FrameLoop::PendingPosts(), 0u);
    }
    EXPECT_EQ(calls, 1);  // from the destructor, with the outcome or as cancelled
    host.StepFrames(3);   // runs the stale delivery
    EXPECT_EQ(calls, 1);
}

// A redirect may move within the server that was asked, never to another scheme or host: the
// request (and its device header) never reaches the other host, and the error names both.
TEST(HttpClient, RedirectsStayOnTheSchemeAndHostOfTheFirstUrl) {
    ScriptedServer elsewhere(
        [](const ScriptedRequest&) { return ScriptedReply::Status(200, "OK", "stolen"); });
    ScriptedServer server([&](const ScriptedRequest& req) {
        if (req.target == "/here")
            return ScriptedReply::Status(302, "Found", "", "Location: /there\r\n");
        if (req.target == "/there") return ScriptedReply::Status(200, "OK", "landed");
        return ScriptedReply::Status(302, "Found", "", "Location: " + elsewhere.Url("/x") + "\r\n");
    });
    HttpClient client;
    HttpRequestData within = Get(server.Url("/here"));
    within.headers["X-DEVICE"] = "model";
    HttpResult ok = Fetch(client, within);
    EXPECT_EQ(ok.body, "landed");
    EXPECT_EQ(ok.finalUrl, server.Url("/there"));

    HttpRequestData away = Get(server.Url("/away"));
    away.headers["X-DEVICE"] = "model";
    HttpResult refused = Fetch(client, away);
    EXPECT_EQ(refused.failure, HttpFailure::Refused);
    EXPECT_NE(refused.error.find(server.Url("/away")), std::string::npos) << refused.error;
    EXPECT_NE(refused.error.find(elsewhere.Url("/x")), std::string::npos) << refused.error;
    EXPECT_TRUE(refused.body.empty());
    // The error alone would not prove that nothing was sent; the other server's own record does.
    EXPECT_TRUE(elsewhere.Requests().empty());
}
