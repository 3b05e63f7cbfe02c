#include "game/ads/NopAdProvider.h"

const std::shared_ptr<NopAdProvider>& NopAdProvider::Instance() {
    static const std::shared_ptr<NopAdProvider> instance = std::make_shared<NopAdProvider>();
    return instance;
}

const AdProviderClass& NopAdProvider::Class() {
    return ProviderClassOf<NopAdProvider>("NopAdProvider");
}
