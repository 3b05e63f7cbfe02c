// lumivale-adserver as a black box: every endpoint, the data folder, faults, bad requests,
// stopping.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "integration/net/AdServerProcess.h"
#include "platform/http/HttpClient.h"

using nettest::AdServerProcess;

namespace {

// Sends one request with a client of its own and polls until the callback has filled the result.
// After 10 seconds without an answer it returns a default HttpResult. Unlike
// AdServerProcess::Request it hands back the whole result, so tests can look at headers and the
// kind of failure.
platform::HttpResult Fetch(const std::string& method, const std::string& url) {
    platform::HttpClient client;
    std::optional<platform::HttpResult> out;
    client.Send({method, url, {}, std::nullopt},
                [&](platform::HttpResult&& r) { out = std::move(r); });
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!out && std::chrono::steady_clock::now() < end) {
        client.Poll();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return out.value_or(platform::HttpResult{});
}

// Sends raw bytes on a fresh connection and returns whatever comes back.
std::string RawExchange(int port, const std::string& bytes) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    // Sending by size lets zero bytes through. MSG_NOSIGNAL makes a write to a closed connection
    // fail with an error, where SIGPIPE would otherwise end the whole test program.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    std::string out;
    char buf[4096];
    // Limits each recv to five seconds, so a server that stays silent fails the test instead of
    // blocking it.
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    // The status line is all the tests read; the server may keep the connection open after it.
    while (out.find("\r\n") == std::string::npos) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        // Zero means the server closed the connection, and a negative value means an error or the
        // timeout. Either way the caller gets what has arrived so far, perhaps nothing, and its
        // starts_with check then fails.
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    close(fd);
    return out;
}

// Faults and reports belong to the running server and its folders. As each test starts its own
// server, a test may leave a fault set when it ends.
class AdServerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.Started()) << AdServerProcess::Binary(); }
    std::string Url(const std::string& path) { return server.BaseUrl() + path; }
    AdServerProcess server;
};

}  // namespace

TEST_F(AdServerTest, ServesTheRatioDocumentAndTheAppRecord) {
    auto ratio = nlohmann::json::parse(Fetch("GET", Url("/ads/Lumivale/Android/ratio")).body);
    // Indexing a missing key gives null, so a kind that is absent fails this check just as one of
    // the wrong type does.
    for (const char* kind : {"banner", "interstitial", "rewardVideo"})
        EXPECT_TRUE(ratio[kind].is_object()) << kind;
    auto app = nlohmann::json::parse(Fetch("GET", Url("/app/Lumivale")).body);
    EXPECT_EQ(app["id"], "Lumivale");
    EXPECT_TRUE(app.contains("name") && app.contains("optional"));
}

TEST_F(AdServerTest, DescribesHouseAdsForEveryLanguageAndSizeWithImagesItServes) {
    // Three languages, two sizes and two turns make 12 ads. Both image formats have to turn up
    // somewhere among them, or one branch below would never have been tested.
    bool sawGif = false, sawPng = false;
    for (const char* lang : {"Japanese", "English", "TraditionalChinese"}) {
        for (const char* size : {"640x100", "480x320"}) {
            SCOPED_TRACE(std::string(lang) + " " + size);
            for (int turn = 0; turn < 2; ++turn) {  // several ads for one slot take turns
                auto r =
                    Fetch("GET", Url(std::string("/ads/Lumivale?lang=") + lang + "&size=" + size));
                ASSERT_EQ(r.status, 200);
                auto ad = nlohmann::json::parse(r.body);
                // Rebuilds the size text from the numbers, so 640 and 100 become "640x100", which
                // must equal the size asked for.
                EXPECT_EQ(std::to_string(ad["width"].get<int>()) + "x" +
                              std::to_string(ad["height"].get<int>()),
                          size);
                // The port is chosen at start-up, so the host in the ad cannot be a fixed text in
                // the data. It has to name the running server for the image fetch below to reach
                // it.
                EXPECT_EQ(ad["imageHost"], server.BaseUrl());
                EXPECT_TRUE(ad["url"].get<std::string>().starts_with("https://"));
                auto image = Fetch(
                    "GET", ad["imageHost"].get<std::string>() + ad["imagePath"].get<std::string>());
                ASSERT_EQ(image.status, 200);
                // The first bytes of the image decide which content type is expected, so a file
                // served under the wrong type is caught. Whatever is not a GIF has to carry the
                // PNG signature.
                if (image.body.starts_with("GIF89a")) {
                    sawGif = true;
                    EXPECT_EQ(image.headers["Content-Type"], "image/gif");
                } else {
                    EXPECT_TRUE(image.body.starts_with("\x89PNG\r\n\x1a\n"));
                    EXPECT_EQ(image.headers["Content-Type"], "image/png");
                    sawPng = true;
                }
            }
        }
    }
    EXPECT_TRUE(sawGif);
    EXPECT_TRUE(sawPng);
    // A well-formed query that matches no ad gives 404, and so does an empty size. Leaving the
    // query out altogether is a bad request with 400, as BadRequestsGet400AndTheServerCarriesOn
    // checks.
    EXPECT_EQ(Fetch("GET", Url("/ads/Lumivale?lang=Klingon&size=640x100")).status, 404);
    EXPECT_EQ(Fetch("GET", Url("/ads/Lumivale?lang=English&size=")).status, 404);
}

TEST_F(AdServerTest, HeadAndTheCheckFileCarryTheServerHeader) {
    for (const char* path : {"/", "/check.txt"}) {
        auto r = Fetch("HEAD", Url(path));
        EXPECT_EQ(r.status, 200) << path;
        EXPECT_TRUE(r.headers.contains("Server")) << path;
    }
}

TEST_F(AdServerTest, ErrorReportsAreAppendedAsJsonLines) {
    // Posts one report and polls until it is answered, so the two reports are sent strictly one
    // after the other. It uses its own client because AdServerProcess::Request cannot set headers.
    auto post = [&](const std::string& device, const std::string& body) {
        platform::HttpClient client;
        bool done = false;
        platform::HttpRequestData req{
            "POST", Url("/admobError"), {{"Content-Type", "text/plain"}}, body};
        // With no device name the header is left out entirely, which the log must show as a null
        // device and not as an empty string.
        if (!device.empty()) req.headers["X-DEVICE"] = device;
        client.Send(req, [&](platform::HttpResult&&) { done = true; });
        while (!done) client.Poll();
    };
    post("Box 1", "LoadInterstitial: No fill");
    // The byte 0xff cannot occur in UTF-8, and the JSON parser used below throws on invalid UTF-8.
    // The server therefore has to write something else in its place, and the test checks only the
    // text before it.
    post("", "LoadRewardVideo: \xff broken");
    std::ifstream log(server.StateDir() / "admobError.jsonl");
    std::vector<nlohmann::json> lines;
    // Each line is parsed by itself, so a record spread over several lines would throw here.
    for (std::string line; std::getline(log, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["device"], "Box 1");
    EXPECT_EQ(lines[0]["body"], "LoadInterstitial: No fill");
    EXPECT_TRUE(lines[0]["time"].get<std::string>().ends_with("Z"));
    EXPECT_TRUE(lines[1]["device"].is_null());
    EXPECT_TRUE(lines[1]["body"].get<std::string>().starts_with("LoadRewardVideo: "));
}

TEST_F(AdServerTest, BadRequestsGet400AndTheServerCarriesOn) {
    // In order: a missing query, an encoded space in the app name, and encoded dots as an image,
    // app and platform path segment.
    const char* paths[] = {"/ads/Lumivale", "/ads/Lu%20mi?lang=English&size=640x100",
                           "/images/%2e%2e/faults.json", "/app/%2e%2e",
                           "/ads/Lumivale/%2e%2e/ratio"};
    for (const char* p : paths) EXPECT_EQ(Fetch("GET", Url(p)).status, 400) << p;
    // Sent as they stand (a client library would tidy the dots away first).
    EXPECT_TRUE(RawExchange(server.Port(), "GET /images/../faults.json HTTP/1.1\r\nHost: x\r\n\r\n")
                    .starts_with("HTTP/1.1 400"));
    // Three ways to get a fault wrong: broken JSON, an endpoint name the server does not know, and
    // a text where a number belongs.
    EXPECT_EQ(server.Request("PUT", "/_control/faults", "{").status, 400);
    EXPECT_EQ(server.Request("PUT", "/_control/faults/nowhere", "{}").status, 400);
    EXPECT_EQ(server.Request("PUT", "/_control/faults/app", R"({"delayMs":"soon"})").status, 400);
    EXPECT_TRUE(RawExchange(server.Port(), "GARBAGE\r\n\r\n").starts_with("HTTP/1.1 400"));
    // The length has to be given because the text starts with a zero byte: built from the bare
    // literal, the string would be empty. Four control bytes and two line ends make 8.
    EXPECT_TRUE(
        RawExchange(server.Port(), std::string("\0\1\2\3\r\n\r\n", 8)).starts_with("HTTP/1.1 400"));
    EXPECT_EQ(Fetch("GET", Url("/app/Lumivale")).status, 200);
}

TEST_F(AdServerTest, FaultsChangeWhatAnEndpointDoes) {
    // The healthy body is kept before any fault is set, as the malformed answer is compared with
    // its first half. A body of 101 bytes would be cut to 50.
    std::string full = Fetch("GET", Url("/ads/Lumivale/Android/ratio")).body;
    server.SetFault("ratio", {{"status", 503}});
    EXPECT_EQ(Fetch("GET", Url("/ads/Lumivale/Android/ratio")).status, 503);
    // Setting a fault replaces the one before it: the answer is 200 again, not 503.
    server.SetFault("ratio", {{"body", "malformed"}});
    auto malformed = Fetch("GET", Url("/ads/Lumivale/Android/ratio"));
    EXPECT_EQ(malformed.status, 200);
    EXPECT_EQ(malformed.body, full.substr(0, full.size() / 2));
    // A malformed body is a complete answer with status 200 and broken content. A truncated one
    // breaks off in transit, so the client reports a network failure.
    server.SetFault("ratio", {{"body", "truncated"}});
    EXPECT_EQ(Fetch("GET", Url("/ads/Lumivale/Android/ratio")).failure,
              platform::HttpFailure::Network);
    server.SetFault("ratio", {{"drop", true}});
    auto dropped = Fetch("GET", Url("/ads/Lumivale/Android/ratio"));
    EXPECT_EQ(dropped.failure, platform::HttpFailure::Network);
    // The connection ended before a status line came, so there is no status to report.
    EXPECT_EQ(dropped.status, 0);
    server.SetFault("root", {{"noServerHeader", true}});
    EXPECT_FALSE(Fetch("HEAD", Url("/")).headers.contains("Server"));
    server.SetFault("check", {{"status", 500}, {"times", 1}});
    EXPECT_EQ(Fetch("GET", Url("/check.txt")).status, 500);
    EXPECT_EQ(Fetch("GET", Url("/check.txt")).status, 200);  // a counted fault wears off
    // Must be an empty object and not null: SetFault turns null into a DELETE, which would leave
    // ratio without an entry of its own and open to the "*" fault set next.
    server.SetFault("ratio", nlohmann::json::object());      // an empty fault: behave normally
    server.SetFault("*", {{"status", 502}});
    EXPECT_EQ(Fetch("GET", Url("/app/Lumivale")).status, 502);
    EXPECT_EQ(Fetch("GET", Url("/ads/Lumivale/Android/ratio")).status,
              200);  // its own fault comes first
    // Without an endpoint name the DELETE clears all faults, including the "*" one that gave 502
    // above.
    server.Request("DELETE", "/_control/faults");
    EXPECT_EQ(Fetch("GET", Url("/app/Lumivale")).status, 200);
}

TEST_F(AdServerTest, FaultsComeFromTheDataFolderToo) {
    std::ofstream(server.DataDir() / "faults.json") << R"({"app": {"status": 418}})";
    EXPECT_EQ(server.Request("POST", "/_control/reload").status, 200);
    EXPECT_EQ(Fetch("GET", Url("/app/Lumivale")).status, 418);
    // An unknown key makes the reload fail with 400, as an unknown value does for the control
    // endpoint.
    std::ofstream(server.DataDir() / "faults.json") << R"({"app": {"bogus": 1}})";
    EXPECT_EQ(server.Request("POST", "/_control/reload").status, 400);

    // The second server shows that faults are also read at start-up, with no reload. The folder is
    // declared before the server, so it is destroyed only after the server has stopped.
    nettest::TempDir dir;
    std::filesystem::copy(server.DataDir(), dir.Path() / "d",
                          std::filesystem::copy_options::recursive);
    // The copy brought the bogus faults file along, so it has to be overwritten before the server
    // starts.
    std::ofstream(dir.Path() / "d" / "faults.json") << R"({"app": {"status": 503}})";
    AdServerProcess second(dir.Path() / "d");
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(Fetch("GET", second.BaseUrl() + "/app/Lumivale").status, 503);
}

TEST_F(AdServerTest, StopsCleanlyOnSigtermAndSigintEvenWithAHangingRequest) {
    for (int sig : {SIGTERM, SIGINT}) {
        AdServerProcess s;
        ASSERT_TRUE(s.Started());
        // The request below is never answered, so the server still has it open when the signal
        // comes.
        s.SetFault("app", {{"hang", true}});
        platform::HttpClient client;
        client.Send({"GET", s.BaseUrl() + "/app/Lumivale", {}, std::nullopt},
                    [](platform::HttpResult&&) {});
        // 50 rounds of 2 ms poll the client for at least 100 ms, which gives the request time to
        // be sent and to reach the server before the signal.
        for (int i = 0; i < 50; ++i) {
            client.Poll();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        int status = s.Stop(sig);
        // A process killed by the signal itself would not count as exited. This shows that the
        // server caught the signal and ended by its own exit.
        EXPECT_TRUE(WIFEXITED(status)) << sig;
        EXPECT_EQ(WEXITSTATUS(status), 0) << sig;
    }
}

// A plain TEST, because the fixture's SetUp insists on a server that has started.
TEST(AdServerCommandLine, RefusesAMissingDataFolder) {
    AdServerProcess s("/nonexistent/lumivale-data");
    EXPECT_FALSE(s.Started());
    // The server has ended by itself, but its process id is kept until Stop collects it. The
    // signal no longer changes anything, and the status is the program's own exit code.
    EXPECT_EQ(WEXITSTATUS(s.Stop()), 2);
}
