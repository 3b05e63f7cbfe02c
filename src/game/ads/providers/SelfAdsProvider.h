#pragma once
// The maker's own house ads as an ad provider. Until its own behaviour is built it has no ads.
#include "game/ads/AdProviderClass.h"
#include "game/ads/providers/StubAdProvider.h"

class SelfAdsProvider : public StubAdProvider {
public:
    // The class object that ratio tables name.
    static const AdProviderClass& Class();

    std::string Id() const override { return "selfAds"; }
    std::string ToString() const override { return "SelfAdsProvider"; }
};
