/*
 * Gives each status its enumerator's name as text.
 */
#include "game/ads/AdsStatus.h"

std::string AdsStatusName(AdsStatus status) {
    switch (status) {
        case AdsStatus::SUCCESS:
            return "SUCCESS";
        case AdsStatus::NOFILL:
            return "NOFILL";
        case AdsStatus::UNKNOWN_ERROR:
            return "UNKNOWN_ERROR";
        case AdsStatus::INTERNAL_ERROR:
            return "INTERNAL_ERROR";
        case AdsStatus::CANCEL:
            return "CANCEL";
        case AdsStatus::TIMEOUT:
            return "TIMEOUT";
    }
    // Reached only by a value outside the enumerators, which is written as its number: 42 gives
    // "42".
    return std::to_string(static_cast<int32_t>(status));
}
