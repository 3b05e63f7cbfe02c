#include "game/ads/house/SelfAd.h"

#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {

// Descriptions come from a server: a few hundred bytes in practice.
constexpr size_t kMaxDescriptionBytes = 64 * 1024;

int32_t ReadInt(const nlohmann::json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end()) return 0;
    if (!it->is_number_integer())
        throw std::invalid_argument(std::string("\"") + name + "\" is not an integer");
    auto v = it->get<int64_t>();
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        throw std::invalid_argument(std::string("\"") + name + "\" is out of range");
    return static_cast<int32_t>(v);
}

std::string ReadText(const nlohmann::json& doc, const char* name) {
    auto it = doc.find(name);
    if (it == doc.end()) return {};
    if (!it->is_string())
        throw std::invalid_argument(std::string("\"") + name + "\" is not a text");
    return it->get<std::string>();
}

}  // namespace

std::shared_ptr<SelfAd> SelfAd::FromJson(std::string_view text) {
    if (text.size() > kMaxDescriptionBytes)
        throw std::invalid_argument("house ad description too large");
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) throw std::invalid_argument("house ad description is not a JSON object");
    auto ad = std::make_shared<SelfAd>();
    ad->width = ReadInt(doc, "width");
    ad->height = ReadInt(doc, "height");
    ad->imageHost = ReadText(doc, "imageHost");
    ad->imagePath = ReadText(doc, "imagePath");
    ad->url = ReadText(doc, "url");
    return ad;
}
