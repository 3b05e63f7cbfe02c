#include "game/ads/providers/AdMobProvider.h"

const AdProviderClass& AdMobProvider::Class() {
    return ProviderClassOf<AdMobProvider>("AdMobProvider");
}
