/*
 * Runs the cache against real files in a temporary folder, comparing what it answers with what
 * lies on disk. Its root and clock are static state shared by the whole process, so the fixture
 * sets both anew before each test. Puts and asynchronous gets return tasks, which the tests bring
 * to their end by stepping the headless host, while GetNow and GetStringNow answer on the spot.
 * The captured log is checked too, because refused keys and failed writes end their task without
 * an error.
 */
#include "game/net/NFileCache.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "engine/core/Log.h"
#include "game/net/NetTestSupport.h"
#include "platform/services/AtomicFileWriter.h"

using namespace std::chrono_literals;
using Nembra::Bytes;
using Nembra::NFileCache;
using Nembra::ToBytes;
namespace fs = std::filesystem;

namespace {

// Gives each test an empty folder, the real clock and a fresh log capture.
class NFileCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root lies two levels down and is not created here. Tests can so see the first write
        // make the folders, and a key such as ../x still lands inside the temporary folder, where
        // it can be checked.
        root = dir.Path() / "cache" / "ads";
        NFileCache::SetRoot(root);
        // An empty function puts the real clock back.
        NFileCache::SetClock({});
        engine::Log::StartCapture();
        engine::Log::SetEcho(false);
    }
    // Clock, capture and echo outlive the fixture, so they are put back for whatever test runs
    // next.
    void TearDown() override {
        NFileCache::SetClock({});
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
    }
    // Moves the expiry clock to `age` after now.
    void AgeBy(std::chrono::system_clock::duration age) {
        // Taken once and captured by value, so the cache's clock stands still from here on. An
        // entry written just before is therefore at least `age` old, never a little less.
        auto at = std::chrono::system_clock::now() + age;
        NFileCache::SetClock([at] { return at; });
    }
    // Waits for the write to end, so that a read on the next line finds the file.
    void Put(const std::string& key, const std::string& text) {
        nettest::Finish(host, NFileCache::PutString(key, text));
    }
    // Goes round the cache and returns the raw bytes on disk; a file that cannot be opened gives
    // an empty string.
    std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    engine::HeadlessHost host;
    nettest::TempDir dir;
    fs::path root;
};

// A producer that ends at once with `text`, or with no value for nullopt. It adds one to `calls`
// at each run, so the pointed-to counter must outlive the producer.
NFileCache::Producer Producing(std::optional<std::string> text, int* calls) {
    return [text, calls]() -> engine::Task<std::optional<Bytes>> {
        ++*calls;
        if (!text) return engine::Task<std::optional<Bytes>>::FromResult(std::optional<Bytes>());
        return engine::Task<std::optional<Bytes>>::FromResult(std::optional<Bytes>(ToBytes(*text)));
    };
}

}  // namespace

TEST_F(NFileCacheTest, MissBeforeAnyWrite) {
    EXPECT_FALSE(NFileCache::GetNow("appInfo").has_value());
    EXPECT_FALSE(nettest::Finish(host, NFileCache::Get("appInfo")).has_value());
}

TEST_F(NFileCacheTest, TextRoundTripsExactlyIncludingNonAscii) {
    // Holds UTF-8 characters of two, three and four bytes, a line break and quotes, each of which
    // a conversion or an escape on the way would change.
    const std::string text = "é 日本語 繁體中文 🎵\n\"quoted\"";
    Put("appInfo", text);
    EXPECT_EQ(NFileCache::GetStringNow("appInfo"), text);
    EXPECT_EQ(ReadFile(root / "appInfo"), text);  // raw UTF-8, no byte-order mark, no header
}

TEST_F(NFileCacheTest, EntriesExpireByWholeDaysOfAge) {
    struct Case {
        int cacheDays;
        std::chrono::system_clock::duration age;
        bool hit;
    };
    // A day is 24 hours of age, not a calendar date, and the limit itself is already too old: with
    // 7 days, 6 days 23 hours is a hit and exactly 7 days a miss. Zero and -1 turn expiry off, so
    // even 1000 days is a hit.
    const Case cases[] = {
        {7, 24h * 6 + 23h, true}, {7, 24h * 7, false},    {0, 24h * 1000, true},
        {-1, 24h * 1000, true},   {1, 23h + 59min, true}, {1, 24h, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(
            "cacheDays " + std::to_string(c.cacheDays) + ", age " +
            std::to_string(std::chrono::duration_cast<std::chrono::minutes>(c.age).count()) +
            " min");
        // Drops the clock the case before moved ahead, so this entry is written and aged from the
        // present.
        NFileCache::SetClock({});
        Put("img/a.png", "picture");
        AgeBy(c.age);
        EXPECT_EQ(NFileCache::GetNow("img/a.png", c.cacheDays).has_value(), c.hit);
        EXPECT_EQ(fs::exists(root / "img/a.png"), c.hit);  // an expired file is deleted at once
    }
}

TEST_F(NFileCacheTest, AsyncGetAppliesExpiryAndProducesAfresh) {
    Put("/img/a.png", "old");
    // Exactly the limit passed to Get below, so the old file counts as expired and the producer
    // has to run.
    AgeBy(24h * 7);
    int calls = 0;
    auto got = nettest::Finish(host, NFileCache::Get("/img/a.png", 7, Producing("new", &calls)));
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(Nembra::ToText(*got), "new");
    NFileCache::SetClock({});
    EXPECT_EQ(NFileCache::GetStringNow("/img/a.png"), "new");
}

// One counter runs through all steps: no producer leaves it at 0, the empty one makes it 1, "made"
// makes it 2, and the last Get finds the file and leaves it at 2.
TEST_F(NFileCacheTest, GetOnAMissWritesOnlyWhatAProducerYields) {
    int calls = 0;
    EXPECT_FALSE(nettest::Finish(host, NFileCache::Get("k")).has_value());
    EXPECT_FALSE(nettest::Finish(host, NFileCache::Get("k", 0, Producing(std::nullopt, &calls)))
                     .has_value());
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fs::exists(root / "k"));

    auto first = nettest::Finish(host, NFileCache::Get("k", 0, Producing("made", &calls)));
    EXPECT_EQ(calls, 2);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(Nembra::ToText(*first), "made");
    EXPECT_EQ(ReadFile(root / "k"), "made");

    auto second = nettest::Finish(host, NFileCache::Get("k", 0, Producing("other", &calls)));
    EXPECT_EQ(calls, 2);  // read from the file, no producer call
    EXPECT_EQ(Nembra::ToText(*second), "made");
}

TEST_F(NFileCacheTest, FailingProducerPassesItsErrorAndWritesNothing) {
    NFileCache::Producer failing = []() -> engine::Task<std::optional<Bytes>> {
        return engine::Task<std::optional<Bytes>>::FromException(
            std::make_exception_ptr(std::runtime_error("down")));
    };
    // Get stands outside EXPECT_THROW on purpose: the error has to travel in the task and come out
    // of Finish, not out of the call itself.
    auto task = NFileCache::Get("k", 0, failing);
    EXPECT_THROW(nettest::Finish(host, task), std::runtime_error);
    EXPECT_FALSE(fs::exists(root / "k"));
}

// The order of the calls decides, not the order in which the writes end. No frame is stepped
// between the three, so they are all pending together.
TEST_F(NFileCacheTest, LastPutStartedWinsWhenStartedInOneFrame) {
    auto a = NFileCache::PutString("adRatio_cache", "first");
    auto b = NFileCache::PutString("adRatio_cache", "second");
    auto c = NFileCache::PutString("adRatio_cache", "third");
    EXPECT_TRUE(NFileCache::IsWriting("adRatio_cache"));
    // All three must end before the read, or an earlier write finishing late could go unnoticed.
    nettest::StepUntil(host, [&] { return a.IsCompleted() && b.IsCompleted() && c.IsCompleted(); });
    EXPECT_EQ(NFileCache::GetStringNow("adRatio_cache"), "third");
    EXPECT_FALSE(NFileCache::IsWriting("adRatio_cache"));
}

// The later text replaces the earlier one whole; the two JSON objects are not merged, so "nop" is
// gone.
TEST_F(NFileCacheTest, TwoPutsOfAdRatioInOneFrameLeaveTheSecond) {
    auto a = NFileCache::PutString("adRatio_cache", R"({"banner":{"nop":1}})");
    auto b = NFileCache::PutString("adRatio_cache", R"({"banner":{"selfAds":2}})");
    nettest::StepUntil(host, [&] { return a.IsCompleted() && b.IsCompleted(); });
    EXPECT_EQ(NFileCache::GetStringNow("adRatio_cache"), R"({"banner":{"selfAds":2}})");
}

TEST_F(NFileCacheTest, UnwritableDirectoryIsLoggedAndLeavesNoEntry) {
    // A plain file stands where a parent folder is needed, which makes creating the folder fail.
    std::ofstream(dir.Path() / "plainfile") << "x";
    NFileCache::SetRoot(dir.Path() / "plainfile" /
                        "ads");  // a folder that cannot be created, even by root
    auto put = NFileCache::PutString("appInfo", "data");
    // A failed write ends its task normally; only the log and the missing entry tell of it.
    EXPECT_NO_THROW(nettest::Finish(host, put));
    EXPECT_TRUE(engine::Log::Contains("NFileCache: cannot create directory"));
    EXPECT_FALSE(NFileCache::GetNow("appInfo").has_value());
}

TEST_F(NFileCacheTest, LeadingSlashNamesTheSameFile) {
    Put("/x", "one");
    EXPECT_EQ(NFileCache::GetStringNow("x"), "one");
    EXPECT_EQ(NFileCache::FileFor("/x"), NFileCache::FileFor("x"));
}

TEST_F(NFileCacheTest, KeysThatLeaveTheRootNameNoEntry) {
    fs::create_directories(root);
    std::ofstream(root.parent_path() / "x") << "outside";  // what ../x would reach
    // Climbing out directly, after a slash and by way of a subfolder; the parent and the root
    // themselves; an embedded NUL, whose length 3 is given because the literal alone would end at
    // "x"; and two keys without a file name.
    const std::string keys[] = {"../x", "/../x", "a/../../x", "..", "a/..", std::string("x\0y", 3),
                                "",     "dir/"};
    for (const auto& key : keys) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(NFileCache::FileFor(key).has_value());
        EXPECT_FALSE(NFileCache::GetNow(key).has_value());
        nettest::Finish(host, NFileCache::PutString(key, "written"));
        int calls = 0;
        auto got = nettest::Finish(host, NFileCache::Get(key, 0, Producing("made", &calls)));
        EXPECT_EQ(Nembra::ToText(got.value_or(Bytes{})),
                  "made");  // produced, handed back, never stored
    }
    EXPECT_EQ(ReadFile(root.parent_path() / "x"), "outside");
    EXPECT_TRUE(engine::Log::Contains("NFileCache: refused key"));
    // Searches the whole temporary folder, not just the root, so a write that landed beside the
    // cache would show up as well.
    for (const auto& e : fs::recursive_directory_iterator(dir.Path()))
        if (e.is_regular_file()) {
            EXPECT_NE(ReadFile(e.path()), "written") << e.path();
        }
}

TEST_F(NFileCacheTest, ClearAllCacheDeletesFilesAndKeepsFolders) {
    NFileCache::ClearAllCache();  // no cache folder yet
    // Capture began in SetUp, so the one line is what clearing a missing folder logged. It is an
    // ordinary outcome, not an exception.
    ASSERT_EQ(engine::Log::Captured().size(), 1u);
    EXPECT_NE(engine::Log::Captured()[0].find("NFileCache: cannot list"), std::string::npos);

    // One entry at the top and one two folders down, to show that clearing descends into
    // subfolders.
    Put("appInfo", "a");
    Put("/img/sub/b.gif", "b");
    NFileCache::ClearAllCache();
    EXPECT_TRUE(engine::Log::Contains("Delete Cache:" + (root / "appInfo").string()));
    EXPECT_TRUE(engine::Log::Contains("Delete Cache:" + (root / "img/sub/b.gif").string()));
    EXPECT_FALSE(fs::exists(root / "appInfo"));
    EXPECT_FALSE(fs::exists(root / "img/sub/b.gif"));
    EXPECT_TRUE(fs::is_directory(root / "img/sub"));
}

TEST_F(NFileCacheTest, WriteKilledHalfWayLeavesTheOldEntryWhole) {
    const std::string old =
        R"({"banner":{"nop":100},"interstitial":{"adMob":1},"rewardVideo":{"unity":1}})";
    Put("adRatio_cache", old);
    // Far longer than the old entry and of another content, so even a partial overwrite would show
    // in the comparison below.
    Bytes replacement(512 * 1024, 'z');
    fs::path file = *NFileCache::FileFor("adRatio_cache");

    // The write runs in a child process because SIGKILL cannot be caught: it ends the writer with
    // no cleanup, and the test lives on to look at the files.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The writer dies for real after its first block, as under a kill or a crash.
        platform::AtomicFileWriter::Write(file, replacement, [](size_t) { raise(SIGKILL); });
        // Reached only if the write returned. _exit keeps the child from running the rest of the
        // tests or the parent's exit handlers, and the WIFSIGNALED check then fails.
        _exit(0);
    }
    int status = 0;
    // Also reaps the child; until then its process id would still be taken and the sweep could
    // count the writer as running.
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(NFileCache::GetStringNow("adRatio_cache"), old);

    Put("adRatio_cache", "after");  // the stray temporary file does not get in the way
    EXPECT_EQ(NFileCache::GetStringNow("adRatio_cache"), "after");

    // The next start sweeps what the dead writer left; temporaries of live writers stay.
    auto temporaries = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (platform::AtomicFileWriter::IsTemporaryName(e.path().filename().string()))
                names.push_back(e.path().filename().string());
        return names;
    };
    // Just the dead child's file: the Put of "after" left no temporary of its own.
    ASSERT_EQ(temporaries().size(), 1u);
    // The name carries this process's id, which is running, so the sweep has to leave the file
    // alone.
    std::string mine = ".tmp-" + std::to_string(getpid()) + "-999";
    std::ofstream(root / mine) << "in flight";
    NFileCache::SweepStaleTemporaries();
    host.StepFrame();
    EXPECT_EQ(temporaries(), std::vector<std::string>{mine});
    EXPECT_TRUE(engine::Log::Contains("left by a writer that no longer runs"));
}

TEST_F(NFileCacheTest, LegalNamesUpTo255BytesAreCached) {
    // 255 bytes is the usual limit for one file name. A temporary named by adding to the entry's
    // name would no longer fit there, so the long keys show that it gets a name of its own.
    for (size_t length : {240u, 255u}) {
        std::string key = "/img/" + std::string(length, 'n');
        Put(key, "picture");
        EXPECT_EQ(NFileCache::GetStringNow(key), "picture") << length;
    }
    // A key named like the writer's temporaries is refused: a sweep would take it for one.
    EXPECT_EQ(NFileCache::FileFor("/img/.tmp-1-2"), std::nullopt);
}

// The limit is inclusive: 1000 bytes pass under 1000 and throw under 999. Too large is an error,
// not a miss.
TEST_F(NFileCacheTest, ReadsAtOnceRefuseFilesOverTheirLimitBeforeReadingThem) {
    Put("appInfo", std::string(1000, 'x'));
    EXPECT_THROW(NFileCache::GetNow("appInfo", 0, 999), std::length_error);
    EXPECT_EQ(NFileCache::GetNow("appInfo", 0, 1000)->size(), 1000u);
}

TEST_F(NFileCacheTest, WritesReplaceTheFileWholeThroughATemporary) {
    Put("k", std::string(10000, 'a'));
    Put("k", "short");
    EXPECT_EQ(ReadFile(root / "k"), "short");  // no tail of the longer old content
    for (const auto& e : fs::directory_iterator(root))
        EXPECT_FALSE(platform::AtomicFileWriter::IsTemporaryName(e.path().filename().string()));
}
