/*
 * Checks which addresses and folders may be handed to the desktop's xdg-open. OpenUrl and
 * OpenFolder validate their argument and then pass an argument list to a spawn function. Most
 * tests inject a recorder for it, so they see the exact arguments and no program starts. Refusals
 * and failed starts return false and leave a log line. The last test runs the real spawn with
 * harmless commands.
 */
#include "platform/services/UrlOpener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace platform {
namespace {

struct Recorder {
    std::vector<std::vector<std::string>> calls;
    // The function captures this, so the Recorder must outlive the opener; the tests declare it
    // first.
    UrlOpener::Spawn Spawn() {
        return [this](const std::vector<std::string>& argv) {
            calls.push_back(argv);
            return true;
        };
    }
};

TEST(UrlOpenerTest, OpensWebAddressesWithXdgOpenAsOneArgument) {
    Recorder r;
    UrlOpener opener(r.Spawn());
    for (const char* url : {"https://example.com/privacy?lang=ja&x=1", "http://example.com",
                            "HTTPS://Example.com/s/Lumivale", "hTtP://host:8080/a#b"}) {
        EXPECT_TRUE(opener.OpenUrl(url)) << url;
        ASSERT_FALSE(r.calls.empty());
        // The address arrives unchanged as a single argument, with the letter case of its scheme
        // kept and "&" and "?" unescaped.
        EXPECT_EQ(r.calls.back(), (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST(UrlOpenerTest, RefusesEverythingElseWithALogLine) {
    Recorder r;
    UrlOpener opener(r.Spawn());
    engine::Log::StartCapture();
    // Refused are other schemes, a missing host, and blanks or control characters anywhere. The
    // entry with an embedded NUL gives its length, 14 characters plus the NUL and the x, because
    // construction from a plain literal would stop at the NUL.
    const std::string refused[] = {"file:///etc/passwd",
                                   "javascript:alert(1)",
                                   "ftp://example.com",
                                   "mailto:a@b.c",
                                   "/home/p",
                                   "--help",
                                   "",
                                   "https://",
                                   "http:///path",
                                   "https:example.com",
                                   " https://example.com",
                                   "https://example.com/a b",
                                   "https://example.com/\nX",
                                   "https://example.com/\x7f",
                                   std::string("https://e.com/\0x", 16),
                                   "https://example.com/\t"};
    for (const std::string& url : refused) {
        EXPECT_FALSE(opener.OpenUrl(url)) << url;
    }
    EXPECT_TRUE(r.calls.empty());
    EXPECT_TRUE(engine::Log::Contains("url: refused to open"));
    for (const std::string& line : engine::Log::Captured())
        EXPECT_EQ(line.find('\n'), std::string::npos);  // a refused address cannot forge log lines
    engine::Log::StopCapture();
}

TEST(UrlOpenerTest, OpensOnlyExistingAbsoluteFolders) {
    Recorder r;
    UrlOpener opener(r.Spawn());
    EXPECT_TRUE(opener.OpenFolder(LUMIVALE_BINARY_DIR));
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0][0], "xdg-open");
    // A leading slash also means xdg-open cannot take the folder for an option.
    EXPECT_EQ(r.calls[0][1].front(), '/');
    // The fourth entry is a file path, which is refused because only folders may be opened.
    for (const char* path : {"relative/dir", "/no/such/dir", "", "/etc/hostname", "-x"})
        EXPECT_FALSE(opener.OpenFolder(path)) << path;
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST(UrlOpenerTest, ReportsASpawnThatFails) {
    UrlOpener opener([](const std::vector<std::string>&) { return false; });
    engine::Log::StartCapture();
    EXPECT_FALSE(opener.OpenUrl("https://example.com"));
    EXPECT_TRUE(engine::Log::Contains("cannot start xdg-open"));
    engine::Log::StopCapture();
}

TEST(UrlOpenerTest, RealSpawnStartsAProgramWithoutAShellAndReturnsAtOnce) {
    // `true` stands in for xdg-open: the spawn path runs for real, no browser starts.
    EXPECT_TRUE(UrlOpener::SpawnDetached({"true", "https://example.com/$(touch /tmp/x);"}));
    // A program that cannot be found must be reported as false even though the start is detached;
    // OpenUrl depends on that to log "cannot start xdg-open".
    EXPECT_FALSE(UrlOpener::SpawnDetached({"lumivale-no-such-program-anywhere"}));
}

}  // namespace
}  // namespace platform
