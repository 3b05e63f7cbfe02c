#include "game/ads/providers/SelfAdsProvider.h"

const AdProviderClass& SelfAdsProvider::Class() {
    return ProviderClassOf<SelfAdsProvider>("SelfAdsProvider");
}
