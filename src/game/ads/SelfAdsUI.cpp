#include "game/ads/SelfAdsUI.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "game/ads/PlaceholderSelfAdsController.h"

void RegisterSelfAdsUI() {
    engine::Resources::Register("SelfAdsUI", [](engine::SceneObject& root) {
        // TODO(house ads): replace with the real controller, its two banner slots and its panel.
        root.AddComponent<PlaceholderSelfAdsController>();
    });
}
