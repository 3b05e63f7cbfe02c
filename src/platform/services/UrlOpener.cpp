/*
 * Opens web addresses and folders by starting xdg-open. OpenUrl() and OpenFolder() check their
 * argument first, log and refuse what does not pass, and hand an argument list to the spawn
 * function given at construction. SpawnDetached() starts such a list as a process without waiting
 * for it. A mutex guards the shared instance, which is created on first use.
 */
#include "platform/services/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/Log.h"

// POSIX leaves this declaration to the program; passing it on gives the child the same
// environment.
extern char** environ;

namespace platform {
namespace {

constexpr size_t MAX_URL_LENGTH = 8192;

bool HasByte(std::string_view s, bool (*test)(unsigned char)) {
    for (char c : s)
        if (test(static_cast<unsigned char>(c))) return true;
    return false;
}
bool IsControl(unsigned char u) {
    return u < 0x20 || u == 0x7f;
}
bool IsControlOrSpace(unsigned char u) {
    return u <= 0x20 || u == 0x7f;
}

// Only `s` is folded, so `prefix` must be given in lowercase.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// What the log may show of an address that was refused: no control characters that could forge
// a log line, and not pages of it.
std::string Printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 200)) {
        auto u = static_cast<unsigned char>(c);
        out += u < 0x20 || u == 0x7f ? '?' : c;
    }
    if (s.size() > 200) out += "...";
    return out;
}

std::mutex gSharedMutex;
std::shared_ptr<UrlOpener> gShared;
}  // namespace

UrlOpener::UrlOpener(Spawn spawn) : spawn_(std::move(spawn)) {}

bool UrlOpener::IsWebUrl(std::string_view url) {
    if (url.size() > MAX_URL_LENGTH || HasByte(url, IsControlOrSpace)) return false;
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    // A host must follow the scheme.
    return rest < url.size() && url[rest] != '/' && url[rest] != '?' && url[rest] != '#';
}

bool UrlOpener::OpenUrl(std::string_view url) const {
    if (!IsWebUrl(url)) {
        engine::Log::Write("url: refused to open (only http and https addresses): " +
                           Printable(url));
        return false;
    }
    // The address is one element of the list, so characters such as "&" stay part of that single
    // argument.
    if (!spawn_({"xdg-open", std::string(url)})) {
        engine::Log::Write("url: cannot start xdg-open for " + Printable(url));
        return false;
    }
    return true;
}

bool UrlOpener::OpenFolder(std::string_view path) const {
    namespace fs = std::filesystem;
    // With an error code the file system calls report failure through it instead of throwing.
    std::error_code ec;
    // Absolute, so xdg-open can never read it as an option; folder names may hold spaces.
    bool ok = !path.empty() && path.front() == '/' && !HasByte(path, IsControl) &&
              fs::is_directory(fs::path(path), ec);
    if (!ok) {
        engine::Log::Write("url: refused to open folder (not an existing absolute directory): " +
                           Printable(path));
        return false;
    }
    std::string folder = fs::weakly_canonical(fs::path(path), ec).string();
    // If links cannot be resolved, the path as given is used; it has already passed the checks.
    if (ec) folder = std::string(path);
    if (!spawn_({"xdg-open", folder})) {
        engine::Log::Write("url: cannot start xdg-open for folder " + Printable(folder));
        return false;
    }
    return true;
}

bool UrlOpener::SpawnDetached(const std::vector<std::string>& argv) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    // These pointers borrow from argv, which outlives the spawn call; the list must end with a
    // null.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int err = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    // posix_spawnp returns the error number itself, so errno is not consulted.
    if (err != 0) {
        engine::Log::Write("url: posix_spawnp " + argv[0] + " failed: " + std::strerror(err));
        return false;
    }
    // xdg-open returns once the browser is handed the address; reap it off the main thread so the
    // frame never waits and no zombie stays behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    // True means the process started, not that it managed to open anything.
    return true;
}

UrlOpener& UrlOpener::Shared() {
    std::lock_guard lock(gSharedMutex);
    if (!gShared) gShared = std::make_shared<UrlOpener>();
    return *gShared;
}

void UrlOpener::SetShared(std::shared_ptr<UrlOpener> opener) {
    std::lock_guard lock(gSharedMutex);
    // Null is allowed: the next Shared() then creates a default opener.
    gShared = std::move(opener);
}

}  // namespace platform
