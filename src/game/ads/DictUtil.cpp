#include "game/ads/DictUtil.h"

bool DictUtil::GetAsBool(const AdOptions& options, const std::string& key) {
    return GetOrDefault<bool>(options, key, false);
}

std::optional<std::string> DictUtil::GetAsString(const AdOptions& options, const std::string& key) {
    const AdOptionValue* v = options.Find(key);
    if (!v) return std::nullopt;
    if (const std::string* s = std::get_if<std::string>(v)) return *s;
    return std::nullopt;
}
