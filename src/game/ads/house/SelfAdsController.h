#pragma once
// Draws house ads on the ad overlay: the house banner in one of two slots (loaded from the ad
// server when the controller starts, else the built-in banner) and the house interstitial in a
// full-screen panel until the player closes it. The overlay's controls call the link and close
// operations. Lives on the overlay's root for the whole process; main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/ads/house/ISelfAdsController.h"
#include "game/ads/house/SelfAd.h"

namespace engine {
class SceneObject;
class UIImage;
}  // namespace engine
class SelfAdsAnimator;

class SelfAdsController : public engine::Component, public ISelfAdsController {
public:
    // The picture sizes the controller asks the catalogue for.
    static constexpr const char* BANNER_SIZE = "640x100";
    static constexpr const char* INTERSTITIAL_SIZE = "480x320";

    std::string BannerLinkUrl;        // link of the banner that is set; empty until then
    std::string InterstitialLinkUrl;  // link of the interstitial last shown
    // Set by the overlay template; the controller never creates them.
    engine::SceneObject* BannerImageTop = nullptr;
    engine::SceneObject* BannerImageBottom = nullptr;
    engine::SceneObject* InterstitialPanel = nullptr;
    engine::SceneObject* InterstitialImage = nullptr;
    engine::UIImage* InterstitialBackgroundImage = nullptr;  // the panel's image, found on wake
    // Built-in ads read so far, by file name.
    std::map<std::string, std::shared_ptr<SelfAd>> embeddedAd;

    // Which banner slot is used ("BOTTOM" unless changed).
    const std::string& position() const { return _position; }
    void setPosition(std::string value) { _position = std::move(value); }

    // The slot for `position` (empty: the field's): the top one for any letter case of "TOP",
    // else the bottom one.
    engine::SceneObject* GetBannerObject(const std::string& position = "") const;
    // Shows the banner slot and restarts its animation.
    void Show();
    // Hides the banner slot.
    void Hide();
    // Makes `ad` the banner (decodes it, then plays it while the slot is shown); runs on by itself.
    void setBanner(std::shared_ptr<SelfAd> ad);
    // Shows `ad` (the built-in interstitial when null, or when its picture cannot be decoded);
    // ends in the frame after the panel has been closed.
    engine::Task<void> ShowInterstitial(std::shared_ptr<SelfAd> ad) override;
    // Hides the interstitial panel.
    void CloseInterstitial();
    // Open the banner's or the interstitial's link (nothing for an empty link).
    void OpenBannerLinkUrl() const;
    void OpenInterstitialLinkUrl() const;

    engine::Color InterstitialBackground() const override;
    void SetInterstitialBackground(engine::Color color) override;

    // The start-up banner load; the first start runs it once.
    engine::Task<void> Load();
    // A built-in ad: assets' ads/<jsonFileName> and the picture it names, read once.
    std::shared_ptr<SelfAd> LoadEmbeddedAd(const std::string& jsonFileName);
    static std::string ReadAllText(const std::string& path);
    static Nembra::Bytes ReadAllBytes(const std::string& path);

    // The start-up load's task (invalid before the first frame).
    const engine::Task<void>& LoadTask() const { return loadTask_; }
    // Where built-in ads are read from: the asset folder's "ads" unless a test sets another.
    std::string embeddedDir;
    // Asset files read so far (each built-in ad costs two once).
    int EmbeddedReads() const { return embeddedReads_; }

protected:
    void Awake() override;
    void Start() override;

private:
    engine::Task<void> SetBannerNow(std::shared_ptr<SelfAd> ad);
    engine::Task<void> ShowInterstitialNow(std::shared_ptr<SelfAd> ad);
    void FitInterstitial(const SelfAd& ad, const SelfAdsAnimator& animator);
    static SelfAdsAnimator& FreshAnimator(engine::SceneObject& object);

    std::string _position = "BOTTOM";
    engine::Task<void> loadTask_;
    int embeddedReads_ = 0;
};
