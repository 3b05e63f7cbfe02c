#pragma once
// The ad server's ratio document: provider Ids to weights for banners, interstitials and rewarded
// videos, each in document order.
#include <stdexcept>
#include <string>

#include "game/ads/AdManager.h"

struct AdManager::AdRatio {
    NameTable banner;
    NameTable interstitial;
    NameTable rewardVideo;

    // Parses a ratio document. Weights may be integers, fractions (rounded half to even), null (0),
    // true and false (1 and 0) or decimal texts; anything else, a value outside 32 bits, a missing
    // table or one that is not an object raises AdRatioError.
    static AdRatio fromJson(const std::string& json);
};

// A ratio document that cannot be used.
class AdRatioError : public std::runtime_error {
public:
    explicit AdRatioError(const std::string& what) : std::runtime_error(what) {}
};
