#pragma once
// Typed reads from an ad configuration's option table.
#include <optional>
#include <string>
#include <variant>

#include "game/ads/AdConfigError.h"
#include "game/ads/AdOptions.h"

class DictUtil {
public:
    // False when `key` is absent, else the stored boolean; another kind raises AdConfigError.
    static bool GetAsBool(const AdOptions& options, const std::string& key);
    // The stored text, or no value when `key` is absent or holds another kind. Never raises.
    static std::optional<std::string> GetAsString(const AdOptions& options, const std::string& key);
    // `defaultValue` when `key` is absent, else the stored value of kind T; another kind raises
    // AdConfigError.
    template <class T>
    static T GetOrDefault(const AdOptions& options, const std::string& key, T defaultValue) {
        const AdOptionValue* v = options.Find(key);
        if (!v) return defaultValue;
        if (const T* t = std::get_if<T>(v)) return *t;
        throw AdConfigError("option " + key + " holds another kind of value");
    }
};
