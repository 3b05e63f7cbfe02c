#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {
namespace fs = std::filesystem;

// Every test program keeps its cache and configuration in a folder of its own under the system's
// temporary folder, never in the user's home, whatever the caller's environment says. Set before
// any test runs, since the game resolves its cache folder once per process.
fs::path IsolateUserFolders() {
    const fs::path root =
        fs::temp_directory_path() / ("lumivale-tests-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root / "cache", ec);
    fs::create_directories(root / "config", ec);
    ::setenv("XDG_CACHE_HOME", (root / "cache").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    return root;
}
}  // namespace

int main(int argc, char** argv) {
    const fs::path userFolders = IsolateUserFolders();
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::error_code ec;
    fs::remove_all(userFolders, ec);
    return result;
}
