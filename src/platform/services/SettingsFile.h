#pragma once
// The player's settings file, settings.json in the config folder. It is replaced whole or not at
// all (AtomicFileWriter), so a crash or a full disk leaves either the old file or the new one,
// never half of one. A file that cannot be read or
// understood is logged and set aside as settings.json.bad (for the player or a bug report), and
// the defaults are used. Blocking: small files, read once at start and written on a change.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/PlayerSettings.h"

namespace platform {

class SettingsFile {
public:
    enum class LoadStatus { Missing, Loaded, Damaged };
    struct LoadResult {
        PlayerSettings settings;  // the defaults unless Loaded
        LoadStatus status = LoadStatus::Missing;
        std::string problem;  // why a file was Damaged
    };

    // The file settings.json in `dir` (the folder is created on the first save).
    explicit SettingsFile(std::string dir);
    const std::string& FilePath() const { return path_; }
    std::string BadPath() const { return path_ + ".bad"; }

    // Reads the file; a damaged or unreadable one is logged and renamed to BadPath().
    LoadResult Load() const;
    // Replaces the file with `settings`; false (and a log line) when the folder or file cannot be
    // written: the game plays on with the settings it has.
    bool Save(const PlayerSettings& settings) const;

    // The file's text for `settings`.
    static std::string ToJson(const PlayerSettings& settings);
    // The settings in `text`; none, with `problem` set, unless it is a JSON object whose fields
    // have their types and allowed values. Missing fields keep their defaults.
    static std::optional<PlayerSettings> FromJson(std::string_view text, std::string& problem);

private:
    std::string dir_;
    std::string path_;
};

}  // namespace platform
