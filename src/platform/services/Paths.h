#pragma once
// The game's directories: the temporary cache (screenshots, the file cache), the player's settings
// and the read-only assets.
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Paths {
public:
    // Looks a variable up; null when unset. Tests pass their own table.
    using GetEnv = std::function<const char*(const char*)>;

    // $XDG_CACHE_HOME/lumivale, or ~/.cache/lumivale; created on first use (a log line if that
    // fails). Resolved once per process.
    static const std::string& TemporaryCacheDir();
    // $XDG_CONFIG_HOME/lumivale, or ~/.config/lumivale: where the player's settings are kept. Not
    // created here (the settings writer does it, so an unwritable home only costs the saving).
    static const std::string& ConfigDir();
    // The asset directory: $LUMIVALE_ASSETS when it names a directory, else an installed folder
    // beside the executable (../share/lumivale/assets, then assets/), else the source tree's
    // assets/. Resolved once per process.
    static const std::string& AssetDir();

    // The rules above on a given environment, with nothing created.
    static std::string ResolveCacheDir(const GetEnv& getenv);
    static std::string ResolveConfigDir(const GetEnv& getenv);
    static std::string ResolveAssetDir(const GetEnv& getenv, const std::string& executableDir);

    // `dir` and `name` with exactly one slash between them.
    static std::string Join(std::string_view dir, std::string_view name);
    // Creates `dir` and its parents; false (and a log line) when it cannot.
    static bool EnsureDirectory(const std::string& dir);
};

}  // namespace platform
