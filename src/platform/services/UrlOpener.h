#pragma once
// Opens web pages in the system browser and folders in the file manager through `xdg-open`,
// started directly (no shell) and never waited for on the calling thread. Only http and https
// addresses open; anything else is refused with a log line.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class UrlOpener {
public:
    // Starts argv[0] (looked up on PATH) with the other entries as its arguments, no shell, and
    // returns at once; false when the program could not be started. Tests pass a recorder.
    using Spawn = std::function<bool(const std::vector<std::string>& argv)>;

    explicit UrlOpener(Spawn spawn = SpawnDetached);

    // Opens `url` in the browser when it is an http:// or https:// address; false (and a log
    // line) otherwise or when the browser cannot be started.
    bool OpenUrl(std::string_view url) const;
    // Opens the local directory `path` in the file manager; false (and a log line) unless it is
    // an absolute path to an existing directory.
    bool OpenFolder(std::string_view path) const;

    // An http or https address with a host and no control characters or spaces.
    static bool IsWebUrl(std::string_view url);
    // The real spawn: posix_spawnp, the child reaped by a detached thread.
    static bool SpawnDetached(const std::vector<std::string>& argv);

    // The opener game code uses; tests install one with a recording spawn.
    static UrlOpener& Shared();
    static void SetShared(std::shared_ptr<UrlOpener> opener);

private:
    Spawn spawn_;
};

}  // namespace platform
