#include "game/ads/house/SelfAd.h"

#include <limits>
#include <stdexcept>

#include "game/net/OutsideJson.h"

namespace {

using Nembra::JsonValue;

int32_t ReadInt(const JsonValue& doc, const char* name) {
    const JsonValue* v = doc.Find(name);
    if (!v) return 0;
    auto bad = [name](const char* why) {
        return std::invalid_argument(std::string("\"") + name + "\" " + why);
    };
    if (v->GetKind() == JsonValue::Kind::Unsigned) {
        if (v->AsUnsigned() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            throw bad("is out of range");
        return static_cast<int32_t>(v->AsUnsigned());
    }
    if (v->GetKind() != JsonValue::Kind::Integer) throw bad("is not an integer");
    if (v->AsInteger() < std::numeric_limits<int32_t>::min()) throw bad("is out of range");
    return static_cast<int32_t>(v->AsInteger());
}

std::string ReadText(const JsonValue& doc, const char* name) {
    const JsonValue* v = doc.Find(name);
    if (!v) return {};
    if (!v->IsString()) throw std::invalid_argument(std::string("\"") + name + "\" is not a text");
    return v->AsString();
}

}  // namespace

const Nembra::OutsideJson::Kind& SelfAd::JsonKind() {
    // A description is a handful of short members.
    static const Nembra::OutsideJson::Kind kind{"house ad description", 16 * 1024, 16, 64};
    return kind;
}

std::shared_ptr<SelfAd> SelfAd::FromValue(const JsonValue& doc) {
    if (!doc.IsObject()) throw std::invalid_argument("house ad description is not a JSON object");
    auto ad = std::make_shared<SelfAd>();
    ad->width = ReadInt(doc, "width");
    ad->height = ReadInt(doc, "height");
    ad->imageHost = ReadText(doc, "imageHost");
    ad->imagePath = ReadText(doc, "imagePath");
    ad->url = ReadText(doc, "url");
    return ad;
}

std::shared_ptr<SelfAd> SelfAd::FromJson(std::string_view text) {
    try {
        return FromValue(Nembra::OutsideJson::Parse(text, JsonKind()));
    } catch (const Nembra::OutsideJsonError& e) {
        throw std::invalid_argument(e.what());
    }
}
