/*
 * Loads and saves PlayerSettings as a JSON object. Load() reads the text and passes it to
 * FromJson(), which checks each known field and rejects the whole file at the first bad one. A
 * rejected file is renamed out of the way and the defaults are returned. Save() goes the other
 * way, through ToJson() and an atomic write. Failures are logged and reported in the result.
 */
#include "platform/services/SettingsFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "platform/services/AtomicFileWriter.h"
#include "platform/services/Paths.h"

namespace platform {
namespace {
using nlohmann::json;

constexpr const char* kLanguages[] = {"system", "ja", "en", "zh-Hant"};

void Warn(const std::string& line) {
    engine::Log::Write("settings: " + line);
}

// Reads errno, so call it straight after the failed call, before anything else can change the
// value.
std::string Errno(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Reads `key` of `doc` into `out` when present; false (with `problem`) when it has another type
// or `valid` refuses it.
template <class T, class Valid>
bool Field(const json& doc, const char* key, T& out, std::string& problem, Valid valid) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    bool typed = false;
    // bool is tested first because it also counts as arithmetic; otherwise a number would be
    // accepted for a switch.
    if constexpr (std::is_same_v<T, bool>)
        typed = it->is_boolean();
    else if constexpr (std::is_arithmetic_v<T>)
        typed = it->is_number();
    else
        typed = it->is_string();
    // The value is checked in a local, so `out` keeps its default when the field is refused. The
    // conversion runs only after the type check, as get() throws on a mismatch.
    T value{};
    if (typed) value = it->template get<T>();
    if (!typed || !valid(value)) {
        problem = std::string("bad value for ") + key + ": " + it->dump();
        return false;
    }
    out = value;
    return true;
}

bool Always(const auto&) {
    return true;
}
bool IsVolume(float v) {
    return std::isfinite(v) && v >= 0 && v <= 1;
}
// Both limits are included: -500 passes, 500.5 does not.
bool IsOffset(double v) {
    return std::isfinite(v) && std::abs(v) <= PlayerSettings::kOffsetLimitMs;
}
bool IsLanguage(const std::string& v) {
    return std::find(std::begin(kLanguages), std::end(kLanguages), v) != std::end(kLanguages);
}

// Insertion into the set fails on a repeated name, so ["D","F","D","K"] stops at the third key. By
// then `out` already holds the first two; FromJson() discards the whole object in that case.
bool LaneKeys(const json& doc, PlayerSettings& out, std::string& problem) {
    auto it = doc.find("laneKeys");
    if (it == doc.end()) return true;
    std::set<std::string> seen;
    bool ok = it->is_array() && it->size() == 4;
    for (size_t i = 0; ok && i < 4; ++i) {
        ok = (*it)[i].is_string() && !(*it)[i].get<std::string>().empty() &&
             seen.insert((*it)[i].get<std::string>()).second;
        if (ok) out.laneKeys[i] = (*it)[i].get<std::string>();
    }
    if (!ok) problem = "laneKeys must be four different key names: " + it->dump();
    return ok;
}

// The whole of `path`; false with errno set when it cannot be opened or read (a folder, no
// permission).
bool ReadAll(const std::string& path, std::string& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read interrupted by a signal is repeated, not taken as a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // close() may overwrite errno, and Load() needs the value from read().
            const int err = errno;
            ::close(fd);
            errno = err;
            return n == 0;
        }
        out.append(buffer, static_cast<size_t>(n));
    }
}

}  // namespace

// path_ is built from dir_, so dir_ must stay declared before it: members are initialised in
// declaration order.
SettingsFile::SettingsFile(std::string dir)
    : dir_(std::move(dir)), path_(Paths::Join(dir_, "settings.json")) {}

std::string SettingsFile::ToJson(const PlayerSettings& s) {
    json doc = {
        {"masterVolume", s.masterVolume},   {"musicVolume", s.musicVolume},
        {"effectsVolume", s.effectsVolume}, {"laneKeys", s.laneKeys},
        {"fullScreen", s.fullScreen},       {"audioOffsetMs", s.audioOffsetMs},
        {"inputOffsetMs", s.inputOffsetMs}, {"reduceFlashing", s.reduceFlashing},
        {"language", s.language},
    };
    return doc.dump(2) + "\n";
}

std::optional<PlayerSettings> SettingsFile::FromJson(std::string_view text, std::string& problem) {
    // The false turns exceptions off; a syntax error then yields a discarded value.
    json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        problem = doc.is_discarded() ? "not JSON" : "not a JSON object";
        return std::nullopt;
    }
    PlayerSettings s;
    // The chain stops at the first failure, so `problem` describes that field. Keys not listed
    // here are ignored, and a new setting must be added both here and in ToJson().
    const bool ok = Field(doc, "masterVolume", s.masterVolume, problem, IsVolume) &&
                    Field(doc, "musicVolume", s.musicVolume, problem, IsVolume) &&
                    Field(doc, "effectsVolume", s.effectsVolume, problem, IsVolume) &&
                    LaneKeys(doc, s, problem) &&
                    Field(doc, "fullScreen", s.fullScreen, problem, Always<bool>) &&
                    Field(doc, "audioOffsetMs", s.audioOffsetMs, problem, IsOffset) &&
                    Field(doc, "inputOffsetMs", s.inputOffsetMs, problem, IsOffset) &&
                    Field(doc, "reduceFlashing", s.reduceFlashing, problem, Always<bool>) &&
                    Field(doc, "language", s.language, problem, IsLanguage);
    if (!ok) return std::nullopt;
    return s;
}

SettingsFile::LoadResult SettingsFile::Load() const {
    LoadResult result;
    std::string text;
    if (!ReadAll(path_, text)) {
        // This is an ordinary first run: the status stays Missing, with default settings and no
        // warning.
        if (errno == ENOENT || errno == ENOTDIR) return result;  // no file (or no folder) yet
        result.problem = Errno("cannot read", path_);
    } else if (auto parsed = FromJson(text, result.problem)) {
        result.settings = *parsed;
        result.status = LoadStatus::Loaded;
        return result;
    }
    // Reached by unreadable files as well as rejected ones; result.settings still holds the
    // defaults.
    result.status = LoadStatus::Damaged;
    Warn(path_ + " is damaged (" + result.problem + "); the defaults are used");
    // rename() replaces an earlier .bad file, so only the latest damaged one is kept. Once it
    // succeeds, the next Load() finds no file.
    if (::rename(path_.c_str(), BadPath().c_str()) != 0)
        Warn(Errno("cannot set aside", path_));
    else
        Warn("the damaged file is kept as " + BadPath());
    return result;
}

bool SettingsFile::Save(const PlayerSettings& settings) const {
    if (!Paths::EnsureDirectory(dir_)) {
        Warn("settings not saved: no config folder " + dir_);
        return false;
    }
    const std::string text = ToJson(settings);
    // A returned value is the failure message; an empty one means the file was written.
    if (auto problem = AtomicFileWriter::Write(path_, FileBytes(text.begin(), text.end()))) {
        Warn("settings not saved: " + *problem);
        return false;
    }
    return true;
}

}  // namespace platform
