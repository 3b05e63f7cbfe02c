#pragma once
// The small record the ad server keeps about each app. Wire and cache format: one JSON object
// with the keys "id", "name" and "optional", all present, values possibly null.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "game/net/JsonValue.h"
#include "game/net/OutsideJson.h"

namespace Nembra {

class AppInfo {
public:
    AppInfo(std::optional<std::string> id, std::optional<std::string> name = std::string(),
            std::optional<JsonValue> optional = std::nullopt);

    // What an app record may be: 64 KiB, 64 levels, 256 members per table.
    static const OutsideJson::Kind& Kind();
    // Parses the wire format. A non-string "id" or "name" reads as none, a non-object
    // "optional" as none; text that is not a JSON object, lacks a key, or breaks Kind()'s limits
    // throws AppInfoParseError.
    static AppInfo FromJsonString(std::string_view text);
    // The same from a document already parsed.
    static AppInfo FromValue(const JsonValue& doc);

    std::optional<std::string> id;      // the app's identifier on the ad server
    std::optional<std::string> name;    // display name
    std::optional<JsonValue> optional;  // free-form settings (a JSON object, shared), or none
};

// An app record that could not be read.
class AppInfoParseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Nembra
