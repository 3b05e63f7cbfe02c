#include "game/ads/SelfAdsUI.h"

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/render/Canvas.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "game/ads/house/SelfAdsController.h"

using namespace engine;

namespace {

// Above every scene's own canvases.
constexpr int kOverlaySortingOrder = 1000;
// A 640x100 banner at 1.5 times its pixels on the 1920x1080 canvas.
const Vector2 kBannerSize{960, 150};

SceneObject& AddUiObject(const char* name, SceneObject& parent, Vector2 anchor, Vector2 pivot,
                         Vector2 size) {
    auto& obj = SceneObject::Create(name, &parent);
    auto& rect = obj.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = anchor;
    rect.pivot = pivot;
    rect.sizeDelta = size;
    rect.SetAnchoredPosition({0, 0});
    return obj;
}

// A picture that stays see-through until an ad has been decoded into it.
UIImage& AddAdImage(SceneObject& obj) {
    auto& image = obj.AddComponent<UIImage>();
    image.SetColor(Color::Clear());
    return image;
}

SceneObject& AddBannerSlot(const char* name, SceneObject& root, bool top,
                           SelfAdsController& controller) {
    auto& slot =
        AddUiObject(name, root, {0.5f, top ? 1.0f : 0.0f}, {0.5f, top ? 1.0f : 0.0f}, kBannerSize);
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

    auto& picture = AddUiObject("InterstitialImage", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {480, 320});
    AddAdImage(picture);
    picture.AddComponent<Button>().onClick.AddListener(
        [&controller] { controller.OpenInterstitialLinkUrl(); });
    controller.InterstitialImage = &picture;

    auto& close = AddUiObject("Close", panel, {1, 1}, {1, 1}, {96, 96});
    close.GetComponent<RectTransform>()->SetAnchoredPosition({-32, -32});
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
