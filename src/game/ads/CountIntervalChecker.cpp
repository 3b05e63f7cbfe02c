#include "game/ads/CountIntervalChecker.h"

bool AdManager::CountIntervalChecker::IsAvailableShow(bool update) {
    // Wraps instead of overflowing after 2^31 requests.
    auto n = static_cast<int32_t>(static_cast<uint32_t>(callCount) + 1u);
    if (update) callCount = n;
    if (interval == 0) return false;
    return static_cast<int64_t>(n) % interval == 0;
}
