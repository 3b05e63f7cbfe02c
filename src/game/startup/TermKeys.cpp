/*
 * Builds the term keys that depend on an ad status and gathers the complete key list from the
 * header's arrays.
 */
#include "game/startup/TermKeys.h"

namespace TermKeys {

std::string ForAdsStatus(AdsStatus status) {
    return "AdsStatus/" + AdsStatusName(status);
}

std::vector<std::string> All() {
    std::vector<std::string> keys(std::begin(kFixedTermKeys), std::end(kFixedTermKeys));
    keys.insert(keys.end(), std::begin(kStageTermKeys), std::end(kStageTermKeys));
    keys.insert(keys.end(), std::begin(kComfortTermKeys), std::end(kComfortTermKeys));
    // The statuses are listed by hand, so a new one must be added here to appear in the list.
    for (AdsStatus status : {AdsStatus::SUCCESS, AdsStatus::NOFILL, AdsStatus::UNKNOWN_ERROR,
                             AdsStatus::INTERNAL_ERROR, AdsStatus::CANCEL, AdsStatus::TIMEOUT})
        keys.push_back(ForAdsStatus(status));
    return keys;
}

}  // namespace TermKeys
