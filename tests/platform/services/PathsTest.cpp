/*
 * Checks how the cache and asset folders are chosen and how paths are joined. The Resolve
 * functions take their environment as a function, so most cases run on made-up variables. The
 * asset cases build a small install tree in the build folder and grow it step by step. The last
 * tests look at the cache folder this process really uses.
 */
#include "platform/services/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

namespace platform {
namespace {
namespace fs = std::filesystem;

Paths::GetEnv Env(std::map<std::string, std::string> vars) {
    return [vars = std::move(vars)](const char* name) -> const char* {
        auto it = vars.find(name);
        return it == vars.end() ? nullptr : it->second.c_str();
    };
}

TEST(PathsTest, CacheDirFollowsXdgThenHome) {
    EXPECT_EQ(Paths::ResolveCacheDir(Env({{"XDG_CACHE_HOME", "/var/c"}, {"HOME", "/home/p"}})),
              "/var/c/lumivale");
    // An empty XDG_CACHE_HOME counts as unset, and a trailing slash on HOME is not doubled.
    EXPECT_EQ(Paths::ResolveCacheDir(Env({{"XDG_CACHE_HOME", ""}, {"HOME", "/home/p/"}})),
              "/home/p/.cache/lumivale");
    // A relative XDG_CACHE_HOME is invalid and ignored.
    EXPECT_EQ(Paths::ResolveCacheDir(Env({{"XDG_CACHE_HOME", "rel"}, {"HOME", "/home/p"}})),
              "/home/p/.cache/lumivale");
}

TEST(PathsTest, AssetDirPrefersTheOverrideThenAnInstalledFolderThenTheSourceTree) {
    fs::path base = fs::path(LUMIVALE_BINARY_DIR) / "paths-test";
    fs::remove_all(base);
    fs::create_directories(base / "bin");
    fs::create_directories(base / "mine");
    std::string exeDir = (base / "bin").string();
    // This has to run before the share folder is created: with neither an override nor an
    // installed folder, the source tree is the last resort. The installed folder is found beside
    // bin, at ../share/lumivale/assets from the program.
    EXPECT_EQ(Paths::ResolveAssetDir(Env({}), exeDir), LUMIVALE_ASSET_DIR);
    fs::create_directories(base / "share/lumivale/assets");
    EXPECT_EQ(Paths::ResolveAssetDir(Env({}), exeDir), (base / "share/lumivale/assets").string());
    EXPECT_EQ(Paths::ResolveAssetDir(Env({{"LUMIVALE_ASSETS", (base / "mine").string()}}), exeDir),
              (base / "mine").string());
    // An override naming nothing is ignored rather than leaving the game without assets.
    EXPECT_EQ(Paths::ResolveAssetDir(Env({{"LUMIVALE_ASSETS", (base / "gone").string()}}), exeDir),
              (base / "share/lumivale/assets").string());
}

TEST(PathsTest, JoinPutsExactlyOneSlash) {
    EXPECT_EQ(Paths::Join("/tmp/c/", "shared img.png"), "/tmp/c/shared img.png");
    EXPECT_EQ(Paths::Join("/tmp/c", "/ads"), "/tmp/c/ads");
    // The root is itself a slash, so joining must not add a second one.
    EXPECT_EQ(Paths::Join("/", "x"), "/x");
}

TEST(PathsTest, TemporaryCacheDirExists) {
    EXPECT_TRUE(fs::is_directory(Paths::TemporaryCacheDir()));
    EXPECT_TRUE(Paths::TemporaryCacheDir().ends_with("/lumivale"));
}

// The test programs set their own XDG_CACHE_HOME under a temporary folder (tests/support), so
// this suite never writes into the real ~/.cache/lumivale.
TEST(PathsTest, TheTestsCacheLivesUnderTheirOwnTemporaryFolder) {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    ASSERT_NE(xdg, nullptr);
    EXPECT_EQ(Paths::TemporaryCacheDir(), Paths::Join(xdg, "lumivale"));
    // A find position of 0 means that the variable begins with the system's temporary folder.
    EXPECT_EQ(fs::path(xdg).string().rfind(fs::temp_directory_path().string(), 0), 0u) << xdg;
    // With HOME unset or empty there is no real cache folder to compare against.
    if (const char* home = std::getenv("HOME"); home && *home) {
        EXPECT_NE(Paths::TemporaryCacheDir(), Paths::Join(home, ".cache/lumivale"));
    }
}

}  // namespace
}  // namespace platform
