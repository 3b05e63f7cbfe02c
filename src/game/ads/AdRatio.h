#pragma once
// The ad server's ratio document: provider Ids to weights for banners, interstitials and rewarded
// videos, each in document order.
#include <stdexcept>
#include <string>

#include "game/ads/AdManager.h"
#include "game/net/OutsideJson.h"

struct AdManager::AdRatio {
    NameTable banner;
    NameTable interstitial;
    NameTable rewardVideo;

    // What a ratio document may be: 64 KiB, 64 levels, 256 members per table.
    static const Nembra::OutsideJson::Kind& Kind();
    // Parses a ratio document. Weights may be integers, fractions (rounded half to even), null (0),
    // true and false (1 and 0) or decimal texts with one optional sign; anything else, a value
    // outside 32 bits, a missing table, one that is not an object, or a document outside Kind()'s
    // limits raises AdRatioError.
    static AdRatio fromJson(const std::string& json);
    // The same from a document already parsed (on a background worker, say).
    static AdRatio FromValue(const Nembra::JsonValue& root);
};

// A ratio document that cannot be used.
class AdRatioError : public std::runtime_error {
public:
    explicit AdRatioError(const std::string& what) : std::runtime_error(what) {}
};
