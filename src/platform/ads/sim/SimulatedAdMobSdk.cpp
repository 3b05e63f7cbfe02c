/*
 * Imitates AdMob's banners, interstitials and rewarded videos. A load goes from LoadAd through
 * LoadFor to the shared SimulatedNetwork, whose later answer sets the object's loaded state and
 * raises its event. Full-screen shows open a SimulatedAdScreen, whose callbacks raise the reward
 * and closed events; closing clears the loaded state, so the next show needs another load. The
 * callbacks hold the ad objects weakly, so an ad that has been dropped raises nothing more.
 */
#include "platform/ads/sim/SimulatedAdMobSdk.h"

#include <functional>

#include "engine/core/SceneObject.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "engine/text/UiBuilders.h"
#include "platform/ads/SdkEventLog.h"
#include "platform/ads/sim/SimulatedAdScreen.h"

namespace platform::ads {
namespace {

// Used in the server request path as well as in the log lines, so changing it changes what the
// server is asked.
const char* const kNetwork = "adMob";

void Note(const std::string& what, const std::string& event) {
    SdkEventLog::Write(kNetwork, what, event);
}

// Runs the settings' callback at each use instead of keeping its result. With null, a full-screen
// ad makes its own canvas and a banner is not drawn.
engine::SceneObject* Overlay(const SimulatedNetwork& network) {
    return network.Settings().overlay ? network.Settings().overlay() : nullptr;
}

// Asks the network for one load of `kind` for `object` (held weakly) and raises the object's
// loaded or failed-to-load event with the answer; `filled` records a fill first.
template <class Object>
void LoadFor(const std::shared_ptr<Object>& object, SimulatedNetwork& network, const char* what,
             const char* kind, std::function<void(Object&, bool)> filled) {
    Note(what, "load requested");
    // Weak, so a pending load does not keep a dropped ad alive; its answer is then discarded
    // without a log line.
    std::weak_ptr<Object> weak = object;
    std::string name = what;
    network.Load(kNetwork, kind, [weak, name, filled](const SimulatedOutcome& outcome) {
        // The lock also keeps the object alive through its own event, should a handler release the
        // last other reference.
        auto self = weak.lock();
        if (!self) return;
        // State comes before the event, so a handler of OnAdLoaded can call Show straight away.
        filled(*self, outcome.fill);
        if (outcome.fill) {
            Note(name, "loaded");
            self->OnAdLoaded.Invoke();
        } else {
            Note(name, "failed to load: " + outcome.message);
            self->OnAdFailedToLoad.Invoke(outcome.message);
        }
    });
}

// A banner-sized placeholder at the bottom or top of the overlay, up while shown and loaded.
class SimBannerView : public AdMobBannerView, public std::enable_shared_from_this<SimBannerView> {
public:
    SimBannerView(std::shared_ptr<SimulatedNetwork> network, AdMobSize size, AdMobPosition position)
        : network_(std::move(network)), size_(size), position_(position) {}

    void LoadAd(const AdMobRequest&) override {
        // shared_from_this needs an object already owned by a shared_ptr, which is how
        // CreateBannerView makes it.
        LoadFor<SimBannerView>(shared_from_this(), *network_, "banner", "banner",
                               [](SimBannerView& self, bool fill) {
                                   // A failed load clears the flag too, so it hides a banner that
                                   // an earlier load had filled.
                                   self.loaded_ = fill;
                                   self.Refresh();
                               });
    }
    void Show() override {
        showing_ = true;
        Refresh();
    }
    void Hide() override {
        showing_ = false;
        Refresh();
    }

private:
    // Brings the drawn banner in line with the two flags. Show and the fill may come in either
    // order: the view is built once both hold, and after that it is switched on and off. If there
    // was no overlay, view_ stays empty and a later Refresh tries to build again.
    void Refresh() {
        if (!view_ && showing_ && loaded_) Build();
        if (auto* view = view_.Get()) view->SetActive(showing_ && loaded_);
    }
    void Build() {
        engine::SceneObject* parent = Overlay(*network_);
        if (!parent) return;  // no overlay: the banner state still works, nothing is drawn
        // The position picks just the edge: TopLeft and TopRight are drawn centred like Top, and
        // other values go to the bottom.
        bool top = position_ == AdMobPosition::Top || position_ == AdMobPosition::TopLeft ||
                   position_ == AdMobPosition::TopRight;
        // The ad size is tripled for the overlay, so a 320 by 50 banner is drawn 960 by 150.
        auto& view =
            engine::AddUiRect("TestAdBanner", *parent, {0, 0},
                              {size_.width * 3.0f, size_.height * 3.0f}, {0.5f, top ? 1.0f : 0.0f});
        view.AddComponent<engine::UIImage>().SetColor(engine::Color(0.20f, 0.52f, 0.90f, 1));
        auto& label = engine::SceneObject::Create("Label", &view);
        label.AddComponent<engine::RectTransform>().FillParent();
        auto& text = label.AddComponent<engine::UILabel>("TEST AD · AdMob banner");
        text.SetHorizontalAlignment(engine::HorizontalAlignment::Center);
        text.SetVerticalAlignment(engine::VerticalAlignment::Middle);
        view_ = engine::WeakRef<engine::SceneObject>(view);
    }

    std::shared_ptr<SimulatedNetwork> network_;
    AdMobSize size_;
    AdMobPosition position_;
    engine::WeakRef<engine::SceneObject> view_;
    bool showing_ = false;
    bool loaded_ = false;
};

// A full-screen ad that can be shown once per fill. Show leaves loaded_ set and closing clears it,
// while showing_ keeps a second screen from opening over the first.
class SimInterstitial : public AdMobInterstitial,
                        public std::enable_shared_from_this<SimInterstitial> {
public:
    explicit SimInterstitial(std::shared_ptr<SimulatedNetwork> network)
        : network_(std::move(network)) {}

    void LoadAd(const AdMobRequest&) override {
        LoadFor<SimInterstitial>(shared_from_this(), *network_, "interstitial", "interstitial",
                                 [](SimInterstitial& self, bool fill) { self.loaded_ = fill; });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_ || showing_) return;
        showing_ = true;
        Note("interstitial", "shown");
        std::weak_ptr<SimInterstitial> weak = weak_from_this();
        // Zero reward seconds and an empty reward callback give a screen without a countdown.
        SimulatedAdScreen::Open(Overlay(*network_), {"AdMob", "Interstitial", 0}, {}, [weak] {
            auto self = weak.lock();
            if (!self) return;
            // Both flags are cleared before the event, so a handler of OnAdClosed sees the ad as
            // used up.
            self->loaded_ = self->showing_ = false;
            Note("interstitial", "closed");
            self->OnAdClosed.Invoke();
        });
    }

private:
    std::shared_ptr<SimulatedNetwork> network_;
    bool loaded_ = false;
    bool showing_ = false;
};

// A video that is loaded and shown again and again through the same object. With rewardSeconds at
// 5, closing after 3 seconds raises OnAdClosed alone; closing after 6 raises OnAdRewarded first,
// when the countdown ends, and then OnAdClosed.
class SimRewardedVideo : public AdMobRewardedVideo,
                         public std::enable_shared_from_this<SimRewardedVideo> {
public:
    explicit SimRewardedVideo(std::shared_ptr<SimulatedNetwork> network)
        : network_(std::move(network)) {}

    void LoadAd(const AdMobRequest&, const std::string&) override {
        // A failed load leaves a video loaded earlier as it was.
        LoadFor<SimRewardedVideo>(shared_from_this(), *network_, "rewarded video", "rewardVideo",
                                  [](SimRewardedVideo& self, bool fill) {
                                      if (fill) self.loaded_ = true;
                                  });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_ || showing_) return;
        showing_ = true;
        Note("rewarded video", "shown");
        std::weak_ptr<SimRewardedVideo> weak = weak_from_this();
        auto rewarded = [weak] {
            if (auto self = weak.lock()) {
                Note("rewarded video", "rewarded");
                self->OnAdRewarded.Invoke();
            }
        };
        auto closed = [weak] {
            auto self = weak.lock();
            if (!self) return;
            self->loaded_ = self->showing_ = false;
            Note("rewarded video", "closed");
            self->OnAdClosed.Invoke();
        };
        // With rewardSeconds at 0 or below the screen has no countdown, and the rewarded callback
        // is not called.
        SimulatedAdScreen::Open(Overlay(*network_),
                                {"AdMob", "Rewarded video", network_->Settings().rewardSeconds},
                                rewarded, closed);
    }

private:
    std::shared_ptr<SimulatedNetwork> network_;
    bool loaded_ = false;
    bool showing_ = false;
};

}  // namespace

// Each ad gets a share of this network object, so an ad can still load after the SDK itself is
// gone.
SimulatedAdMobSdk::SimulatedAdMobSdk(std::shared_ptr<const SimulationSettings> settings)
    : network_(std::make_shared<SimulatedNetwork>(std::move(settings))) {}

void SimulatedAdMobSdk::Initialize(const std::string& appId) {
    // Started once per process; a second call changes nothing, as with the real one.
    if (initialized_) return Note("sdk", "already initialised");
    initialized_ = true;
    Note("sdk", "initialised with app " + appId);
}

std::shared_ptr<AdMobBannerView> SimulatedAdMobSdk::CreateBannerView(const std::string&,
                                                                     AdMobSize size,
                                                                     AdMobPosition position) {
    // The unit ID is ignored: a load is asked for by network and ad kind alone.
    return std::make_shared<SimBannerView>(network_, size, position);
}

std::shared_ptr<AdMobInterstitial> SimulatedAdMobSdk::CreateInterstitial(const std::string&) {
    return std::make_shared<SimInterstitial>(network_);
}

std::shared_ptr<AdMobRewardedVideo> SimulatedAdMobSdk::RewardedVideo() {
    // All callers get the same object, so they share its loaded state and its event handlers.
    if (!rewarded_) rewarded_ = std::make_shared<SimRewardedVideo>(network_);
    return rewarded_;
}

}  // namespace platform::ads
