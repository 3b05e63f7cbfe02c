#pragma once
// The small record the ad server keeps about each app. Wire and cache format: one JSON object
// with the keys "id", "name" and "optional", all present, values possibly null.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Nembra {

class AppInfo {
public:
    AppInfo(std::optional<std::string> id, std::optional<std::string> name = std::string(),
            std::optional<nlohmann::json> optional = std::nullopt);

    // Parses the wire format. A non-string "id" or "name" reads as none, a non-object
    // "optional" as none; text that is not a JSON object, or lacks a key, throws AppInfoParseError.
    static AppInfo FromJsonString(std::string_view text);

    std::optional<std::string> id;            // the app's identifier on the ad server
    std::optional<std::string> name;          // display name
    std::optional<nlohmann::json> optional;   // free-form settings (a JSON object), or none
};

// An app record that could not be read.
class AppInfoParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Nembra
