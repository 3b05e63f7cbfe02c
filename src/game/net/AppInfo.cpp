/*
 * Turns the text of an app record into an AppInfo. FromJsonString parses under the limits of
 * Kind() and hands the document to FromValue, which checks its shape; both report bad input as
 * AppInfoParseError, so a caller has one type to catch.
 */
#include "game/net/AppInfo.h"

namespace Nembra {
namespace {

std::optional<std::string> StringOrNone(const JsonValue& v) {
    if (!v.IsString()) return std::nullopt;
    return v.AsString();
}

}  // namespace

AppInfo::AppInfo(std::optional<std::string> appId, std::optional<std::string> displayName,
                 std::optional<JsonValue> settings)
    : id(std::move(appId)), name(std::move(displayName)), optional(std::move(settings)) {}

const OutsideJson::Kind& AppInfo::Kind() {
    static const OutsideJson::Kind kind{"app record", 64 * 1024, 64, 256};
    return kind;
}

AppInfo AppInfo::FromJsonString(std::string_view text) {
    try {
        return FromValue(OutsideJson::Parse(text, Kind()));
    } catch (const OutsideJsonError& e) {
        throw AppInfoParseError(e.what());
    }
}

AppInfo AppInfo::FromValue(const JsonValue& doc) {
    if (!doc.IsObject()) throw AppInfoParseError("app record: not a JSON object");
    // Only an absent key fails here, and the dereferences below rely on that.
    // {"id":null,"name":"a","optional":3} passes and gives no id, the name "a" and no settings.
    for (const char* key : {"id", "name", "optional"})
        if (!doc.Find(key))
            throw AppInfoParseError(std::string("app record: missing \"") + key + "\"");
    const JsonValue& opt = *doc.Find("optional");
    return AppInfo(StringOrNone(*doc.Find("id")), StringOrNone(*doc.Find("name")),
                   opt.IsObject() ? std::optional<JsonValue>(opt) : std::nullopt);
}

}  // namespace Nembra
