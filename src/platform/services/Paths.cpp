/*
 * Works out the cache, config and asset directories from environment variables, with fallbacks
 * when they are unset. The Resolve functions take the environment as a parameter, while the three
 * accessors run them on the real one and keep the first result in a static. Later changes to the
 * environment therefore have no effect on the accessors.
 */
#include "platform/services/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"

#ifndef LUMIVALE_ASSET_DIR
// Used when the build defines no asset path; being relative, it depends on the working directory.
#define LUMIVALE_ASSET_DIR "assets"
#endif

namespace platform {
namespace {
namespace fs = std::filesystem;

const char* ProcessEnv(const char* name) {
    return std::getenv(name);
}

// Makes unset and empty variables look the same, and keeps a null pointer out of std::string.
std::string NonEmpty(const char* value) {
    return value && *value ? value : "";
}

std::string HomeDir(const Paths::GetEnv& getenv) {
    if (std::string home = NonEmpty(getenv("HOME")); !home.empty()) return home;
    // Without HOME, the user database is asked for this user's home.
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return {};
}

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

std::string ExecutableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // An empty result makes ResolveAssetDir() skip the folders beside the executable.
    return ec ? std::string() : exe.parent_path().string();
}
}  // namespace

// Join("/a//", "/b") gives "/a/b". A lone "/" is kept as the root, and an empty `dir` returns
// `name` without its leading slashes.
std::string Paths::Join(std::string_view dir, std::string_view name) {
    std::string out(dir);
    while (out.size() > 1 && out.back() == '/') out.pop_back();
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    if (out.empty()) return std::string(name);
    if (out != "/") out += '/';
    return out + std::string(name);
}

namespace {
// $`variable`/lumivale, else ~/`homeFolder`/lumivale, else a folder of this user under /tmp.
std::string XdgDir(const Paths::GetEnv& getenv, const char* variable, const char* homeFolder,
                   const char* tmpName) {
    // The XDG rules ignore a relative path in the variable.
    std::string xdg = NonEmpty(getenv(variable));
    if (!xdg.empty() && xdg.front() == '/') return Paths::Join(xdg, "lumivale");
    std::string home = HomeDir(getenv);
    if (!home.empty()) return Paths::Join(Paths::Join(home, homeFolder), "lumivale");
    // The user id keeps the folders of different users apart in the shared /tmp.
    return std::string("/tmp/") + tmpName + std::to_string(getuid());
}
}  // namespace

std::string Paths::ResolveCacheDir(const GetEnv& getenv) {
    return XdgDir(getenv, "XDG_CACHE_HOME", ".cache", "lumivale-cache-");
}

std::string Paths::ResolveConfigDir(const GetEnv& getenv) {
    return XdgDir(getenv, "XDG_CONFIG_HOME", ".config", "lumivale-config-");
}

std::string Paths::ResolveAssetDir(const GetEnv& getenv, const std::string& executableDir) {
    std::string overridden = NonEmpty(getenv("LUMIVALE_ASSETS"));
    if (!overridden.empty()) {
        if (IsDirectory(overridden)) return overridden;
        engine::Log::Write("paths: LUMIVALE_ASSETS is not a directory, ignored: " + overridden);
    }
    if (!executableDir.empty()) {
        for (const char* rel : {"../share/lumivale/assets", "assets"}) {
            std::string candidate = Join(executableDir, rel);
            // Normalising removes the "..": from /opt/bin the first candidate becomes
            // /opt/share/lumivale/assets.
            if (IsDirectory(candidate)) return fs::path(candidate).lexically_normal().string();
        }
    }
    return LUMIVALE_ASSET_DIR;
}

bool Paths::EnsureDirectory(const std::string& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    // An error counts only if the directory is not there afterwards, so one made meanwhile by
    // another process is accepted.
    if (ec && !IsDirectory(dir)) {
        engine::Log::Write("paths: cannot create " + dir + ": " + ec.message());
        return false;
    }
    return true;
}

const std::string& Paths::TemporaryCacheDir() {
    static const std::string dir = [] {
        std::string d = ResolveCacheDir(ProcessEnv);
        EnsureDirectory(d);
        // The path is returned even when creation failed, so having it does not prove that the
        // folder exists.
        return d;
    }();
    return dir;
}

const std::string& Paths::ConfigDir() {
    static const std::string dir = ResolveConfigDir(ProcessEnv);
    return dir;
}

const std::string& Paths::AssetDir() {
    static const std::string dir = ResolveAssetDir(ProcessEnv, ExecutableDir());
    return dir;
}

}  // namespace platform
