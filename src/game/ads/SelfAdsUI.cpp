#include "game/ads/SelfAdsUI.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "engine/text/UiBuilders.h"
#include "game/ads/house/SelfAdsController.h"

using namespace engine;

namespace {

// Above every scene's own canvases.
constexpr int kOverlaySortingOrder = 1000;
// A 640x100 banner at 1.5 times its pixels on the 1920x1080 canvas.
const Vector2 kBannerSize{960, 150};

// A picture that stays see-through until an ad has been decoded into it.
UIImage& AddAdImage(SceneObject& obj) {
    auto& image = obj.AddComponent<UIImage>();
    image.SetColor(Color::Clear());
    return image;
}

SceneObject& AddBannerSlot(const char* name, SceneObject& root, bool top,
                           SelfAdsController& controller) {
    auto& slot = AddUiRect(name, root, {0, 0}, kBannerSize, {0.5f, top ? 1.0f : 0.0f});
    AddAdImage(slot).SetPreserveAspect(true);
    slot.AddComponent<Button>().onClick.AddListener(
        [&controller] { controller.OpenBannerLinkUrl(); });
    slot.SetActive(false);
    return slot;
}

void BuildOverlay(SceneObject& root) {
    // Built inactive, so the controller wakes with its fields already set.
    root.SetActive(false);
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>().SetSortingOrder(kOverlaySortingOrder);
    auto& controller = root.AddComponent<SelfAdsController>();
    controller.BannerImageTop = &AddBannerSlot("BannerImageTop", root, true, controller);
    controller.BannerImageBottom = &AddBannerSlot("BannerImageBottom", root, false, controller);

    auto& panel = SceneObject::Create("InterstitialPanel", &root);
    panel.AddComponent<RectTransform>().FillParent();
    panel.AddComponent<UIImage>().SetColor(Color(0.02f, 0.01f, 0.05f, 0.85f));
    controller.InterstitialPanel = &panel;

    auto& picture = AddUiRect("InterstitialImage", panel, {0, 0}, {480, 320});
    AddAdImage(picture);
    picture.AddComponent<Button>().onClick.AddListener(
        [&controller] { controller.OpenInterstitialLinkUrl(); });
    controller.InterstitialImage = &picture;

    auto& close = AddUiRect("Close", panel, {-32, -32}, {96, 96}, {1, 1});
    close.AddComponent<UIImage>(Sprite::FromFile("ads/close.svg"));
    close.AddComponent<Button>().onClick.AddListener(
        [&controller] { controller.CloseInterstitial(); });

    panel.SetActive(false);
    root.SetActive(true);
}

}  // namespace

void RegisterSelfAdsUI() {
    Resources::Register("SelfAdsUI", BuildOverlay);
}
