// lumivale-adserver against clients that misbehave or pile up: pipelined and half-open
// connections, large form posts, links out of the data folder, and where its run state goes.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "integration/net/AdServerProcess.h"

using nettest::AdServerProcess;
namespace fs = std::filesystem;

namespace {

// Speaks HTTP over plain loopback sockets, so that the tests decide the exact bytes, their pacing
// and the number of open connections. Connect opens a socket that the caller must close, Exchange
// sends and collects the reply, and StatusLine combines them for a single request. Each test
// starts its own server, all but the first on a private copy of the demo data, several with limits
// low enough to reach quickly. The outcome is read from the replies, from files in the state
// folder, from the exit status or from the server's error output.
int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

// Sends `bytes`, then reads until `enough` holds for what came back, the peer closes, or no byte
// arrives for `quietSeconds`.
template <class Pred>
std::string Exchange(int fd, const std::string& bytes, Pred enough, int quietSeconds = 5) {
    // MSG_NOSIGNAL turns writing to a closed connection into an error; the default SIGPIPE would
    // end the whole test program.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    timeval tv{quietSeconds, 0};
    // The limit applies to each recv and not to the exchange as a whole, so a reply that keeps
    // coming may take longer.
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string out;
    char buf[65536];
    while (!enough(out)) {
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        // Zero means the peer has closed, a negative value a time-out or an error. Either way the
        // caller gets what has arrived so far, possibly nothing.
        if (n <= 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

std::string Get(const std::string& path, bool close = false) {
    return "GET " + path + " HTTP/1.1\r\nHost: t\r\n" + (close ? "Connection: close\r\n" : "") +
           "\r\n";
}

std::string StatusLine(int port, const std::string& request) {
    int fd = Connect(port);
    std::string reply = Exchange(
        fd, request, [](const std::string& s) { return s.find("\r\n") != std::string::npos; });
    close(fd);
    // Without a line end in the reply, find gives npos and the whole text is returned, so a
    // connection closed without an answer yields an empty string.
    return reply.substr(0, reply.find("\r\n"));
}

fs::path CopyOfDemoData(const nettest::TempDir& dir) {
    fs::path data = dir.Path() / "data";
    fs::copy(fs::path(LUMIVALE_ASSET_DIR) / "adserver", data, fs::copy_options::recursive);
    return data;
}

TEST(AdServerConnections, PipelinedRequestsAreAllAnsweredInOrder) {
    AdServerProcess server;
    ASSERT_TRUE(server.Started());
    std::string burst;
    // Odd numbers ask for the existing file and even ones for a missing path, 50 of each. Number 0
    // is a missing one, so a 404 has to come first in the replies.
    for (int i = 0; i < 100; ++i) burst += Get(i % 2 ? "/check.txt" : "/nope-" + std::to_string(i));
    int fd = Connect(server.Port());
    std::string replies = Exchange(fd, burst, [](const std::string& s) {
        // The hundredth status line can arrive before the body that belongs to it, so the closing
        // brace is awaited too.
        return CountOf(s, "HTTP/1.1 ") == 100 && s.ends_with("}");
    });
    close(fd);
    EXPECT_EQ(CountOf(replies, "HTTP/1.1 200 OK"), 50u);
    EXPECT_EQ(CountOf(replies, "HTTP/1.1 404"), 50u);
    EXPECT_LT(replies.find("HTTP/1.1 404"),
              replies.find("HTTP/1.1 200"));  // the first asked comes first
}

TEST(AdServerConnections, HalfOpenConnectionsNeitherHoldWorkersNorStayPastTheIdleLimit) {
    nettest::TempDir dir;
    AdServerProcess server(CopyOfDemoData(dir), {"--threads", "2", "--idle-timeout", "1"});
    ASSERT_TRUE(server.Started());
    std::vector<int> idle;
    for (int i = 0; i < 70; ++i) idle.push_back(Connect(server.Port()));
    // Far more silent connections than workers, and a real request is still answered.
    EXPECT_EQ(StatusLine(server.Port(), Get("/", true)), "HTTP/1.1 200 OK");
    // Each silent one is closed by the server once it has idled a second: its read sees the end.
    for (int fd : idle) {
        // The predicate never holds, so reading goes on until the connection ends or stays quiet.
        // The empty text shows that no reply was sent on it.
        EXPECT_EQ(Exchange(fd, "", [](const std::string&) { return false; }), "");
        close(fd);
    }
}

TEST(AdServerConnections, ARequestTricklingInIsCutOffAtTheIdleLimit) {
    nettest::TempDir dir;
    AdServerProcess server(CopyOfDemoData(dir), {"--threads", "1", "--idle-timeout", "1"});
    ASSERT_TRUE(server.Started());
    int slow = Connect(server.Port());
    // A whole request, a byte every 50 ms (2.5 s): a per-read time-out would wait for it and
    // answer; the server ends the connection once its second is up instead (the client's
    // pacing, not the test, takes the time).
    std::string request =
        "GET / HTTP/1.1\r\nHost: t\r\nX-Pad: " + std::string(20, 'p') + "\r\n\r\n";
    bool cut = false;
    for (char c : request) {
        // A send can still succeed just after the server has closed, so getting through the loop
        // proves nothing yet. In that case the check below looks for a 200 in whatever came back.
        if (send(slow, &c, 1, MSG_NOSIGNAL) < 0) {
            cut = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (!cut)
        cut = Exchange(
                  slow, "", [](const std::string&) { return false; }, 1)
                  .find("200 OK") == std::string::npos;
    close(slow);
    EXPECT_TRUE(cut);
    // The one worker is free again.
    EXPECT_EQ(StatusLine(server.Port(), Get("/", true)), "HTTP/1.1 200 OK");
}

TEST(AdServerRequests, FormPostsUpToOneMebibyteAreTakenAndLargerOnesRefused) {
    nettest::TempDir dir;
    // The log limit of 4 MiB lies well above the two accepted posts, about 1 MiB together, so both
    // stay in one file for the count at the end.
    AdServerProcess server(CopyOfDemoData(dir), {"--error-log-max", "4194304"});
    ASSERT_TRUE(server.Started());
    auto post = [&](size_t size) {
        // "report=" takes 7 characters, so the body is exactly `size` bytes long and the limit can
        // be tested to the byte: 1048576 passes and 1048577 does not.
        std::string body = "report=" + std::string(size - 7, 'x');
        return StatusLine(server.Port(),
                          "POST /admobError HTTP/1.1\r\nHost: t\r\nConnection: close\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
                              std::to_string(body.size()) + "\r\n\r\n" + body);
    };
    EXPECT_EQ(post(9 * 1024), "HTTP/1.1 200 OK");
    EXPECT_EQ(post(1 << 20), "HTTP/1.1 200 OK");
    EXPECT_EQ(post((1 << 20) + 1).substr(0, 12), "HTTP/1.1 413");
    std::ifstream log(server.StateDir() / "admobError.jsonl");
    std::string line;
    int lines = 0;
    while (std::getline(log, line)) ++lines;
    // Two lines for three posts: the one that was too large left no entry.
    EXPECT_EQ(lines, 2);
}

TEST(AdServerRequests, LinksLeadingOutOfTheDataFolderAreNotFollowed) {
    nettest::TempDir dir;
    fs::path data = CopyOfDemoData(dir);
    fs::create_directory_symlink("/etc", data / "images" / "x");
    fs::create_symlink(data / "check.txt", data / "images" / "inside.png");  // stays inside: fine
    AdServerProcess server(data);
    ASSERT_TRUE(server.Started());
    // The file behind the link exists on an ordinary Linux system, so the 404 does not come from a
    // missing target.
    EXPECT_EQ(StatusLine(server.Port(), Get("/images/x/passwd", true)), "HTTP/1.1 404 Not Found");
    EXPECT_EQ(StatusLine(server.Port(), Get("/images/inside.png", true)), "HTTP/1.1 200 OK");
}

TEST(AdServerState, ErrorReportsGoToTheStateFolderAndNeverIntoTheDataFolder) {
    nettest::TempDir dir;
    fs::path data = CopyOfDemoData(dir);
    {
        // No --state: a new temporary folder, announced at start-up.
        AdServerProcess server(data, {}, true, false);
        ASSERT_TRUE(server.Started());
        ASSERT_FALSE(server.StateDir().empty());
        EXPECT_EQ(server.Request("POST", "/admobError", "LoadInterstitial: No fill").status, 200);
        EXPECT_TRUE(fs::exists(server.StateDir() / "admobError.jsonl"));
        // The server made this folder itself, outside the test's own temporary folder, so the test
        // removes it.
        fs::remove_all(server.StateDir());
    }
    EXPECT_FALSE(fs::exists(data / "admobError.jsonl"));
    // A state folder below the data folder, or the data folder itself, makes the server exit with
    // status 2.
    for (const auto& inside : {data / "state", data})
        EXPECT_EQ(WEXITSTATUS(AdServerProcess(data, {"--state", inside.string()}).Stop()), 2)
            << inside;
}

TEST(AdServerState, TheErrorLogMovesAsideAtItsLimit) {
    nettest::TempDir dir;
    AdServerProcess server(CopyOfDemoData(dir), {"--error-log-max", "2048"});
    ASSERT_TRUE(server.Started());
    // Each report is over 100 bytes, so 40 of them come to more than 4000 and pass the limit of
    // 2048 at least once.
    for (int i = 0; i < 40; ++i)
        server.Request("POST", "/admobError",
                       "report " + std::to_string(i) + " " + std::string(100, 'r'));
    fs::path log = server.StateDir() / "admobError.jsonl";
    EXPECT_LE(fs::file_size(log), 2048u);
    EXPECT_LE(fs::file_size(log.string() + ".1"), 2048u);
    std::ifstream in(log);
    std::string last, line;
    while (std::getline(in, line)) last = line;
    // The newest report has to be in the current file and not in the one moved aside.
    EXPECT_NE(last.find("report 39 "), std::string::npos);
}

TEST(AdServerAccessLog, OneWholeLinePerRequestWithTheOutcomeThatHappened) {
    nettest::TempDir dir;
    AdServerProcess server(CopyOfDemoData(dir), {}, false);
    ASSERT_TRUE(server.Started());
    server.SetFault("app", {{"hang", true}});
    server.SetFault("ratio", {{"drop", true}});
    int hung = Connect(server.Port());
    // Get runs twice here, but both strings are equal, so the length fits the data, and the
    // temporaries live until send returns.
    send(hung, Get("/app/Lumivale").data(), Get("/app/Lumivale").size(), MSG_NOSIGNAL);
    StatusLine(server.Port(), Get("/ads/Lumivale/Android/ratio", true));
    std::vector<int> many;
    // All 20 connections are opened before the first request goes out, so the requests arrive
    // close together and their log lines could get mixed up.
    for (int i = 0; i < 20; ++i) many.push_back(Connect(server.Port()));
    for (int fd : many)
        send(fd, Get("/check.txt", true).data(), Get("/check.txt", true).size(), MSG_NOSIGNAL);
    for (int fd : many) {
        // The requests ask for the connection to be closed, so reading to its end means that each
        // one has been answered.
        Exchange(fd, "", [](const std::string&) { return false; });
        close(fd);
    }
    close(hung);  // the client gives up on the hung request
    server.SetFault("app", nullptr);
    // Stopped before its error output is read, so that the lines for all requests are in it.
    server.Stop();
    std::istringstream lines(server.Stderr());
    // Method, target, then a three-digit status or a word for a request that got none. The whole
    // line has to match, so two lines run together would fail.
    std::regex whole(R"((GET|PUT|POST|DELETE|HEAD) \S+ ([0-9]{3}|hung|dropped|client left))");
    int checks = 0;
    std::string all;
    for (std::string line; std::getline(lines, line);) {
        all += line + "\n";
        // The server's own messages share this output and are not access-log lines.
        if (line.starts_with("lumivale-adserver:") || line.starts_with("run state")) continue;
        EXPECT_TRUE(std::regex_match(line, whole)) << line;
        checks += line == "GET /check.txt 200";
    }
    EXPECT_EQ(checks, 20);
    EXPECT_NE(all.find("GET /app/Lumivale hung\n"), std::string::npos) << all;
    EXPECT_NE(all.find("GET /ads/Lumivale/Android/ratio dropped\n"), std::string::npos) << all;
}

}  // namespace
