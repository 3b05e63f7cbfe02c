#include "game/ads/RewardResult.h"

std::string RewardResult::ToString() const {
    std::string text = "RewardResult(" + AdsStatusName(status_);
    if (!cause_.IsEmpty()) text += ", " + cause_.ToString();
    return text + ")";
}
