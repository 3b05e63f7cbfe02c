#include "game/ads/RewardResult.h"

std::string RewardResult::ToString() const {
    std::string text = "RewardResult(" + AdsStatusName(Status);
    if (!Cause.IsEmpty()) text += ", " + Cause.ToString();
    return text + ")";
}
