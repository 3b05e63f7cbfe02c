/*
 * Checks that player settings survive a save and a load, and that a bad file or a failed write
 * does no harm. Load reports Loaded, Missing or Damaged; a damaged file is moved to the bad path
 * and the defaults are returned. Save must leave either the new file or the old one complete, with
 * no temporary file beside it. Each fixture test works in its own folder, emptied at the start.
 */
#include "platform/services/SettingsFile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/services/AtomicFileWriter.h"
#include "platform/services/Paths.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

class SettingsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test name is part of the path, so tests running in parallel processes do not share a
        // folder.
        dir_ = fs::path(LUMIVALE_BINARY_DIR) / "settings-file-test" /
               ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(dir_);
    }
    void WriteFile(const std::string& text) {
        fs::create_directories(dir_);
        // Binary mode keeps the bytes exact for the later comparison with the set-aside copy. The
        // temporary stream closes at the end of the statement, so the text is on disk before a
        // load.
        std::ofstream(dir_ / "settings.json", std::ios::binary) << text;
    }
    static std::string ReadFile(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    fs::path dir_;
};

// Files this process writes cannot grow past `bytes` while it lives; writes past it fail (EFBIG)
// instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // The signal is ignored before the limit is lowered; by default SIGXFSZ would end the
        // process at the first write past it.
        oldSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        // Only the soft limit is lowered. The hard limit stays, so the destructor can raise the
        // soft one again without privileges.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldSignal_);
    }
    // A copy would restore the limit and the signal handler a second time, possibly while another
    // limit is in force.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldSignal_)(int) = nullptr;
};

// A field left at its default here would pass the round-trip test even if saving dropped it, so a
// new setting needs a different value in this function.
PlayerSettings Changed() {
    PlayerSettings s;
    s.masterVolume = 0.25f;
    s.musicVolume = 0.5f;
    s.effectsVolume = 0.75f;
    s.laneKeys = {"A", "S", "K", "L"};
    s.fullScreen = true;
    s.audioOffsetMs = -42.5;
    s.inputOffsetMs = 17;
    s.reduceFlashing = true;
    s.language = "zh-Hant";
    return s;
}

TEST(PathsConfigTest, ConfigDirFollowsXdgThenHome) {
    auto env = [](std::string xdg) {
        // The string is captured by value because the returned function outlives the parameter,
        // and the pointer it hands out refers to that copy.
        return [xdg](const char* name) -> const char* {
            if (std::string(name) == "XDG_CONFIG_HOME") return xdg.c_str();
            return std::string(name) == "HOME" ? "/home/p" : nullptr;
        };
    };
    EXPECT_EQ(Paths::ResolveConfigDir(env("/etc/x")), "/etc/x/lumivale");
    EXPECT_EQ(Paths::ResolveConfigDir(env("")), "/home/p/.config/lumivale");
    EXPECT_EQ(Paths::ResolveConfigDir(env("relative")), "/home/p/.config/lumivale");
}

TEST_F(SettingsFileTest, EveryFieldSurvivesASaveAndALoad) {
    SettingsFile file(dir_.string());
    ASSERT_TRUE(file.Save(Changed()));  // creates the folder too
    auto loaded = file.Load();
    EXPECT_EQ(loaded.status, SettingsFile::LoadStatus::Loaded);
    EXPECT_EQ(loaded.settings, Changed());
    // Nothing is left behind but the file itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(SettingsFileTest, NoFileGivesTheDefaultsAndNoBadCopy) {
    SettingsFile file(dir_.string());
    auto loaded = file.Load();
    EXPECT_EQ(loaded.status, SettingsFile::LoadStatus::Missing);
    EXPECT_EQ(loaded.settings, PlayerSettings{});
    EXPECT_FALSE(fs::exists(file.BadPath()));
}

TEST_F(SettingsFileTest, FieldsAnOlderFileLacksKeepTheirDefaults) {
    // The unknown key must be ignored, not treated as damage, and each missing key keeps its
    // default.
    WriteFile(R"({"musicVolume": 0.5, "somethingNewer": [1, 2]})");
    auto loaded = SettingsFile(dir_.string()).Load();
    EXPECT_EQ(loaded.status, SettingsFile::LoadStatus::Loaded);
    PlayerSettings expected;
    expected.musicVolume = 0.5f;
    EXPECT_EQ(loaded.settings, expected);
}

TEST_F(SettingsFileTest, DamagedFilesGiveTheDefaultsAndAreSetAside) {
    // Half of a valid file is an object that is never closed, as a write cut short would leave it.
    const std::string full = SettingsFile::ToJson(Changed());
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"torn", full.substr(0, full.size() / 2)},
        {"empty", ""},
        {"not JSON", "master volume = loud\n"},
        {"not an object", "[1, 2, 3]"},
        {"wrong type", R"({"masterVolume": "loud"})"},
        {"wrong type of flag", R"({"fullScreen": 1})"},
        {"volume out of range", R"({"effectsVolume": 3})"},
        {"offset out of range", R"({"audioOffsetMs": 90000})"},
        {"lane key twice", R"({"laneKeys": ["D", "D", "J", "K"]})"},
        {"three lane keys", R"({"laneKeys": ["D", "F", "J"]})"},
        {"unknown language", R"({"language": "tlh"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The rounds share one folder, so the copy set aside by the previous round is cleared
        // first.
        fs::remove_all(dir_);
        WriteFile(c.text);
        SettingsFile file(dir_.string());
        auto loaded = file.Load();
        EXPECT_EQ(loaded.status, SettingsFile::LoadStatus::Damaged);
        EXPECT_FALSE(loaded.problem.empty());
        // One bad field rejects the whole file: no value from it is mixed with the defaults.
        EXPECT_EQ(loaded.settings, PlayerSettings{});
        EXPECT_FALSE(fs::exists(file.FilePath()));
        // The file is moved aside with its contents unchanged, so the player's text is not lost.
        EXPECT_EQ(ReadFile(file.BadPath()), c.text);
        // The next start finds no file and no complaint.
        EXPECT_EQ(file.Load().status, SettingsFile::LoadStatus::Missing);
    }
}

TEST_F(SettingsFileTest, AnUnreadableFileIsSetAsideToo) {
    fs::create_directories(dir_ / "settings.json");  // a folder where the file should be
    SettingsFile file(dir_.string());
    auto loaded = file.Load();
    EXPECT_EQ(loaded.status, SettingsFile::LoadStatus::Damaged);
    // Setting aside works by path, so even a folder is moved. That frees the name settings.json
    // and lets the following save succeed.
    EXPECT_TRUE(fs::is_directory(file.BadPath()));
    EXPECT_TRUE(file.Save(Changed()));
    EXPECT_EQ(file.Load().settings, Changed());
}

TEST_F(SettingsFileTest, AnUnwritableFolderOrAFullDiskFailsTheSaveAndKeepsTheOldFile) {
    fs::create_directories(dir_);
    std::ofstream(dir_ / "plain-file") << "x";
    // A folder that cannot exist: its parent is a file.
    EXPECT_FALSE(SettingsFile((dir_ / "plain-file" / "lumivale").string()).Save(Changed()));

    SettingsFile file(dir_.string());
    ASSERT_TRUE(file.Save(Changed()));
    {
        // A disk that fills part-way through the new file (root ignores folder permissions, so
        // the limit is on the size of files this process writes).
        FileSizeLimit full(16);
        // The settings take more than 16 bytes as JSON, so the write stops part-way. Save has to
        // notice this before it replaces the existing file. The limit ends with this block, ahead
        // of the checks below.
        EXPECT_FALSE(file.Save(PlayerSettings{}));
    }
    auto kept = file.Load();
    EXPECT_EQ(kept.status, SettingsFile::LoadStatus::Loaded);
    EXPECT_EQ(kept.settings, Changed());
    // A failed save must also remove the partial temporary file it was writing.
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_FALSE(AtomicFileWriter::IsTemporaryName(e.path().filename().string())) << e.path();
}

}  // namespace
}  // namespace platform
