/*
 * Looks up named provider options through DictUtil, reading Options() afresh on each call.
 */
#include "game/ads/AdConfig.h"

#include "game/ads/DictUtil.h"

bool AdConfig::IsDevelopment() const {
    return DictUtil::GetAsBool(Options(), OPTION_DEVELOPMENT);
}

std::optional<std::string> AdConfig::AppId() const {
    return DictUtil::GetAsString(Options(), OPTION_APP_ID);
}
