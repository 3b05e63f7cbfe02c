#pragma once
// A house ad as a tappable button on a game screen (the title menu, the game-over panel): the
// ad's picture, animated, is the button's face and a tap opens the ad's link. The ad comes from
// the catalogue's preload table, so it stays the same across showings until the button consumes
// it (on deactivation, or Refresh). While it loads, and for good when no ad came or loading
// failed, the button is invisible and cannot be tapped. Main thread only.
//
// The object needs a UIImage and a Button; add them before this component, which is built with
// its size, since it loads on its first activation:
//     obj.AddComponent<engine::UIImage>();
//     obj.AddComponent<engine::Button>();
//     obj.AddComponent<SelfAdWithButton>("480x320");
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/task/Task.h"

namespace engine {
class Button;
class UIImage;
}  // namespace engine
class SelfAd;
class SelfAdsAnimator;

class SelfAdWithButton : public engine::Component {
public:
    explicit SelfAdWithButton(std::string imageSize) : size(std::move(imageSize)) {}

    std::string size;             // the picture size asked of the catalogue, e.g. "480x320"
    std::shared_ptr<SelfAd> ad;   // the ad held now
    bool destroyed = false;       // set when the object is destroyed
    bool lockInitialize = false;  // set while loading; stays set after a load that found nothing

    // Consumes the held ad and loads a new one (the stage flow calls it at game start and after
    // the game-over panel hides).
    void Refresh();

    engine::Button* button() const { return button_.Get(); }
    engine::UIImage* image() const { return image_.Get(); }
    // The animator attached for the ad, or null.
    SelfAdsAnimator* animator() const { return animator_.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void initialize();
    engine::Task<void> InitializeNow();
    engine::Task<void> StartAnimation();
    void Consume();
    void SetVisible(bool visible);

    engine::WeakRef<engine::Button> button_;
    engine::WeakRef<engine::UIImage> image_;
    engine::WeakRef<SelfAdsAnimator> animator_;
    int tapListener_ = 0;
    bool awoken_ = false;
};
