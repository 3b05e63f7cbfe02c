#pragma once
// Chooses the house ad to describe for an app, a language and a size. The data folder lists
// the ads in ads/<app>/house.json; when several match, they take turns.
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "DataFolder.h"

namespace adserver {

class HouseAds {
public:
    explicit HouseAds(const DataFolder& data);

    // The description to send, or none when no ad matches. Throws std::runtime_error when the
    // app's house.json exists but cannot be read as a list of ads.
    std::optional<nlohmann::json> Describe(const std::string& app, const std::string& lang,
                                           const std::string& size, const std::string& imageHost);

private:
    const DataFolder& data_;
    std::mutex mutex_;
    std::map<std::string, size_t> turn_;
};

}  // namespace adserver
