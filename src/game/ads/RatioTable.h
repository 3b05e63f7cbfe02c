#pragma once
// Provider classes to 32-bit weights, in insertion order.
#include <cstdint>

#include "game/ads/AdProviderClass.h"
#include "game/ads/OrderedMap.h"

using RatioTable = OrderedMap<const AdProviderClass*, int32_t>;
