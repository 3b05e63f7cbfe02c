#pragma once
// One house ad: its picture's size, where the picture lives, the link it opens and the picture's
// bytes. Records are shared: the catalogue's preload table, buttons and the controller may hold
// the same one. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "game/net/Bytes.h"
#include "game/net/OutsideJson.h"

class SelfAd {
public:
    int32_t width = 0;      // picture width in pixels; a GIF's own width once it is decoded
    int32_t height = 0;     // picture height in pixels; same rule
    std::string imageHost;  // scheme and host of the picture's server
    std::string imagePath;  // the picture's path there; also its key in the file cache
    std::string url;        // the link a tap opens
    std::string key;        // the preload key, set only by the catalogue's preload
    Nembra::Bytes data;     // the whole picture file

    // A record from a description's JSON text: members "width", "height" (integers), "imageHost",
    // "imagePath" and "url" (texts); missing ones stay unset, others are ignored. The text is
    // outside JSON, held to the limits of JsonKind. Throws std::invalid_argument for text that
    // is not such an object.
    static std::shared_ptr<SelfAd> FromJson(std::string_view text);
    // The same from a parsed document.
    static std::shared_ptr<SelfAd> FromValue(const Nembra::JsonValue& doc);
    // What a description may be: its size, nesting and member count.
    static const Nembra::OutsideJson::Kind& JsonKind();
};
