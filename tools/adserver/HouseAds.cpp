/*
 * Picks one ad from the app's list, which is read and parsed on every call, so an edited file
 * counts from the next request. Matches keep their order in the file, and a counter per app,
 * language and size, shared by all threads, decides whose turn it is.
 */
#include "HouseAds.h"

#include <stdexcept>
#include <vector>

namespace adserver {

HouseAds::HouseAds(const DataFolder& data) : data_(data) {}

std::optional<nlohmann::json> HouseAds::Describe(const std::string& app, const std::string& lang,
                                                 const std::string& size,
                                                 const std::string& imageHost) {
    auto text = data_.Read("ads/" + app + "/house.json");
    if (!text) return std::nullopt;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    // Parsing without exceptions yields a discarded value for broken JSON, which is no object, so
    // bad syntax and a wrong shape end in the same error.
    if (!doc.is_object() || !doc.contains("ads") || !doc["ads"].is_array())
        throw std::runtime_error("ads/" + app + "/house.json: expected {\"ads\": [...]}");

    std::vector<const nlohmann::json*> matches;
    for (const auto& ad : doc["ads"])
        if (ad.is_object() && ad.value("lang", "") == lang && ad.value("size", "") == size)
            matches.push_back(&ad);
    if (matches.empty()) return std::nullopt;

    size_t pick;
    {
        std::lock_guard lock(mutex_);
        // A new key starts at 0, so three matches are picked as 0, 1, 2, 0 and so on.
        pick = turn_[app + "_" + lang + "_" + size]++ % matches.size();
    }
    nlohmann::json out = *matches[pick];
    out.erase("lang");
    out.erase("size");
    // Images live on this server unless the data names another host.
    if (!out.contains("imageHost") || out["imageHost"] == "") out["imageHost"] = imageHost;
    return out;
}

}  // namespace adserver
