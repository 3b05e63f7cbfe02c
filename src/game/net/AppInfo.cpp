#include "game/net/AppInfo.h"

namespace Nembra {
namespace {

std::optional<std::string> StringOrNone(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    return v.get<std::string>();
}

}  // namespace

AppInfo::AppInfo(std::optional<std::string> appId, std::optional<std::string> displayName,
                 std::optional<nlohmann::json> settings)
    : id(std::move(appId)), name(std::move(displayName)), optional(std::move(settings)) {}

AppInfo AppInfo::FromJsonString(std::string_view text) {
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) throw AppInfoParseError("app info: not JSON");
    if (!doc.is_object()) throw AppInfoParseError("app info: not a JSON object");
    for (const char* key : {"id", "name", "optional"})
        if (!doc.contains(key)) throw AppInfoParseError(std::string("app info: missing \"") + key + "\"");
    const auto& opt = doc["optional"];
    return AppInfo(StringOrNone(doc["id"]), StringOrNone(doc["name"]),
                   opt.is_object() ? std::optional<nlohmann::json>(opt) : std::nullopt);
}

}  // namespace Nembra
