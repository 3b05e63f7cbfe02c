#pragma once
// Every term key the game asks the localisation table for, in one place: code names its texts
// through these, and a test checks that each key has a text in all three languages.
// To add a text: add its constant here and to kFixedTermKeys, then its three lines (Japanese,
// English, TraditionalChinese) to assets/i18n/terms.tsv.
#include <string>
#include <vector>

#include "game/ads/AdsStatus.h"

namespace TermKeys {

inline constexpr const char* kSplashExplain = "splash_explain";  // the splash screen's advice
inline constexpr const char* kError = "Error";                   // a message box's title

// Every constant above.
inline constexpr const char* kFixedTermKeys[] = {kSplashExplain, kError};

// The message for an ad flow that ended with `status`: "AdsStatus/NOFILL".
std::string ForAdsStatus(AdsStatus status);

// Every key the game may ask for: the fixed ones and one per ad status.
std::vector<std::string> All();

}  // namespace TermKeys
