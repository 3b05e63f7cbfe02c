#pragma once
// The status with which every ad operation ends. The enumerator names are part of the contract:
// the game builds localisation keys from them ("AdsStatus/NOFILL").
#include <cstdint>
#include <string>

enum class AdsStatus : int32_t {
    SUCCESS = 0,
    NOFILL = 1,
    UNKNOWN_ERROR = 2,
    INTERNAL_ERROR = 3,
    CANCEL = 4,
    TIMEOUT = 5,
};

// The enumerator's own name ("SUCCESS", "NOFILL", ...); a value outside the enumeration reads as
// its decimal number.
std::string AdsStatusName(AdsStatus status);
