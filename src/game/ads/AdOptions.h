#pragma once
// The option table of an ad configuration: text keys to tagged values, in insertion order.
#include <string>
#include <variant>

#include "game/ads/AdMobBannerPosition.h"
#include "game/ads/AdMobBannerSize.h"
#include "game/ads/OrderedMap.h"

using AdOptionValue = std::variant<bool, std::string, AdMobBannerSize, AdMobBannerPosition>;
using AdOptions = OrderedMap<std::string, AdOptionValue>;
