#include "game/ads/providers/UnityAdsProvider.h"

const AdProviderClass& UnityAdsProvider::Class() {
    return ProviderClassOf<UnityAdsProvider>("UnityAdsProvider");
}
