/*
 * Fills the banner slot and the interstitial panel with house ads and falls back to ads read from
 * the asset folder. Start runs Load, which asks the catalogue for a banner and passes it to
 * SetBannerNow; ShowInterstitial does the same job for the panel through ShowInterstitialNow. Both
 * put a fresh animator on the target object, wait for its Init to decode the picture and then
 * start it. The controller or the animator can disappear during that wait, so weak references are
 * tested before either is used again.
 */
#include "game/ads/house/SelfAdsController.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "engine/task/TaskState.h"
#include "engine/task/Waits.h"
#include "game/ads/AdConfig.h"
#include "game/ads/AdManager.h"
#include "game/ads/house/SelfAdManager.h"
#include "game/ads/house/SelfAdsAnimator.h"
#include "platform/services/Paths.h"
#include "platform/services/UrlOpener.h"

namespace {

// The cast to unsigned char matters: toupper has undefined behaviour for negative values, which a
// plain char can hold for non-ASCII bytes.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

void LogBuiltInBanner(const std::exception_ptr& error) {
    engine::Log::Write("error: house banner: " + engine::detail::DescribeError(error) +
                       "; showing the built-in banner");
}

void OpenLink(const std::string& url) {
    if (!url.empty()) platform::UrlOpener::Shared().OpenUrl(url);
}

}  // namespace

void SelfAdsController::Awake() {
    if (InterstitialPanel)
        InterstitialBackgroundImage = InterstitialPanel->GetComponent<engine::UIImage>();
    // A folder set beforehand is kept. LoadEmbeddedAd repeats this step, so it also works when
    // called before the controller has woken.
    if (embeddedDir.empty())
        embeddedDir = platform::Paths::Join(platform::Paths::AssetDir(), "ads");
}

void SelfAdsController::Start() {
    // The task is kept so that LoadTask can hand it out, while Forget lets it run without anyone
    // waiting for it.
    loadTask_ = Load();
    loadTask_.Forget();
}

// Any value other than "TOP" selects the bottom slot: "top" gives the top one, "left" or a
// misspelling the bottom one. The result is null if the template left that slot unset, so callers
// test it.
engine::SceneObject* SelfAdsController::GetBannerObject(const std::string& position) const {
    const std::string& chosen = position.empty() ? _position : position;
    return Upper(chosen) == "TOP" ? BannerImageTop : BannerImageBottom;
}

void SelfAdsController::Show() {
    engine::SceneObject* slot = GetBannerObject();
    if (!slot) return;
    // Activation must come first, since a run ends at once on an inactive object. The animation
    // goes on from the animator's current frame, not from the first.
    slot->SetActive(true);
    if (auto* animator = slot->GetComponent<SelfAdsAnimator>()) animator->StartAnimation();
}

void SelfAdsController::Hide() {
    if (engine::SceneObject* slot = GetBannerObject()) slot->SetActive(false);
}

// Deactivating the panel is also the signal that ShowInterstitialNow waits for, so this call is
// what lets a pending ShowInterstitial finish.
void SelfAdsController::CloseInterstitial() {
    if (InterstitialPanel) InterstitialPanel->SetActive(false);
}

void SelfAdsController::OpenBannerLinkUrl() const {
    OpenLink(BannerLinkUrl);
}
void SelfAdsController::OpenInterstitialLinkUrl() const {
    OpenLink(InterstitialLinkUrl);
}

engine::Color SelfAdsController::InterstitialBackground() const {
    return InterstitialBackgroundImage ? InterstitialBackgroundImage->GetColor()
                                       : engine::Color::Clear();
}

void SelfAdsController::SetInterstitialBackground(engine::Color color) {
    if (InterstitialBackgroundImage) InterstitialBackgroundImage->SetColor(color);
}

// Removes every animator on the object before adding one, because each would set its own frames on
// the same image. The new one is empty until its Init has finished.
SelfAdsAnimator& SelfAdsController::FreshAnimator(engine::SceneObject& object) {
    for (auto* old : object.GetComponents<SelfAdsAnimator>()) engine::Component::Destroy(old);
    return object.AddComponent<SelfAdsAnimator>();
}

// There are three outcomes. A failed request leads to the built-in banner, a reply without an ad
// leaves the slot as it is, and an ad is set, with the built-in banner as the fallback if that
// fails. An error from the built-in banner itself is not caught here and ends the task.
engine::Task<void> SelfAdsController::Load() {
    engine::WeakRef<SelfAdsController> self(this);
    const auto& config = AdManager::Instance().AdConfig();
    if (!config) {
        engine::Log::Write("error: house banner: the ad manager has no configuration");
        co_return;
    }
    std::shared_ptr<SelfAd> ad;
    // C++ does not allow co_await inside a catch block, so the handler only records the failure
    // and the built-in banner is awaited after it.
    bool failed = false;
    try {
        auto loading = SelfAdManager::Instance().LoadAdData(config->AppId().value_or(""),
                                                            config->Lang(), BANNER_SIZE);
        ad = co_await loading;
    } catch (...) {
        LogBuiltInBanner(std::current_exception());
        failed = true;
    }
    if (!self) co_return;
    if (!failed) {
        if (!ad) co_return;  // the server has no banner for us: none is set
        try {
            auto setting = SetBannerNow(ad);
            co_await setting;
            co_return;
        } catch (...) {
            // A picture that does not decode is as good as none: the built-in banner stands in.
            if (!self) throw;
            LogBuiltInBanner(std::current_exception());
        }
    }
    auto builtIn = SetBannerNow(LoadEmbeddedAd("banner.json"));
    co_await builtIn;
}

void SelfAdsController::setBanner(std::shared_ptr<SelfAd> ad) {
    SetBannerNow(std::move(ad)).Forget();
}

// Throws when there is no ad or no slot, and passes on any error from Init. Load relies on that to
// switch to the built-in banner.
engine::Task<void> SelfAdsController::SetBannerNow(std::shared_ptr<SelfAd> ad) {
    engine::WeakRef<SelfAdsController> self(this);
    engine::SceneObject* slot = GetBannerObject();
    if (!ad || !slot) throw std::invalid_argument("house banner: no ad or no slot");
    BannerLinkUrl = ad->url;
    SelfAdsAnimator& created = FreshAnimator(*slot);
    engine::WeakRef<SelfAdsAnimator> animator(created);
    auto init = created.Init(ad);
    co_await init;
    if (!self || !animator) co_return;
    if (auto* img = animator->image()) img->SetColor(engine::Color::White());
    // If the slot is hidden at this point, the run ends at once; Show starts it again later.
    animator->StartAnimation();
}

engine::Task<void> SelfAdsController::ShowInterstitial(std::shared_ptr<SelfAd> ad) {
    engine::WeakRef<SelfAdsController> self(this);
    if (!ad) {
        auto builtIn = ShowInterstitialNow(LoadEmbeddedAd("interstitial.json"));
        co_await builtIn;
        co_return;
    }
    // Carries the failure out of the handler, where co_await is not allowed. Any error counts, not
    // just a bad picture; one from the built-in ad goes to the caller.
    bool failed = false;
    try {
        auto showing = ShowInterstitialNow(ad);
        co_await showing;
    } catch (...) {
        if (!self) throw;
        engine::Log::Write("error: house interstitial: " +
                           engine::detail::DescribeError(std::current_exception()) +
                           "; showing the built-in one");
        failed = true;
    }
    if (failed) {
        auto showing = ShowInterstitialNow(LoadEmbeddedAd("interstitial.json"));
        co_await showing;
    }
}

// Finishes only when the panel has been closed, so awaiting it covers the whole showing. The ad
// must not be null: ShowInterstitial puts the built-in one in its place beforehand.
engine::Task<void> SelfAdsController::ShowInterstitialNow(std::shared_ptr<SelfAd> ad) {
    engine::WeakRef<SelfAdsController> self(this);
    if (!InterstitialPanel || !InterstitialImage)
        throw std::logic_error("the overlay has no interstitial panel");
    InterstitialLinkUrl = ad->url;
    SelfAdsAnimator& created = FreshAnimator(*InterstitialImage);
    engine::WeakRef<SelfAdsAnimator> animator(created);
    auto init = created.Init(ad);
    co_await init;
    if (!self || !animator) throw std::runtime_error("the ad overlay went away");
    if (auto* img = animator->image()) img->SetColor(engine::Color::White());
    // The panel opens only after decoding, so the player never faces it while the picture is still
    // being prepared, and a failed Init leaves it as it was.
    InterstitialPanel->SetActive(true);
    animator->StartAnimation();
    // Has to follow Init, which writes a GIF's size into the record and fills the textures that
    // serve as the fallback size.
    FitInterstitial(*ad, *animator);
    engine::WeakRef<engine::SceneObject> panel(InterstitialPanel);
    // The weak reference also ends the wait when the panel is destroyed instead of closed.
    auto closed = engine::WaitUntil([panel] { return !panel || !panel->ActiveSelf(); });
    co_await closed;
}

// Gives the image the picture's own size and then scales both axes by the smaller ratio, so the
// whole picture fits and keeps its proportions. Example: 480x320 in an overlay of 1080x1920 gives
// ratios of 2.25 and 6; the scale is 2.25 and the picture covers 1080x720.
void SelfAdsController::FitInterstitial(const SelfAd& ad, const SelfAdsAnimator& animator) {
    auto* rect = InterstitialImage->GetComponent<engine::RectTransform>();
    if (!rect) return;
    float w = static_cast<float>(ad.width), h = static_cast<float>(ad.height);
    if ((w <= 0 || h <= 0) &&
        !animator.Textures().empty()) {  // a record without a size: the picture's own
        w = static_cast<float>(animator.Textures()[0].texture->Width());
        h = static_cast<float>(animator.Textures()[0].texture->Height());
    }
    // Keeps a zero size out of the divisions below; the image then keeps its present size and
    // scale.
    if (w <= 0 || h <= 0) return;
    engine::Rect overlay = engine::RectTransform::ContentRectOf(Owner());
    float s = std::min(overlay.width / w, overlay.height / h);
    rect->SetSize({w, h});
    InterstitialImage->transform.SetLocalScale({s, s, 1});
}

// The cached record is shared by all callers, including any size that Init writes into it. It is
// stored and counted only after both files have been read, so a failed read throws, leaves no
// entry and is tried again on the next call.
std::shared_ptr<SelfAd> SelfAdsController::LoadEmbeddedAd(const std::string& jsonFileName) {
    if (auto it = embeddedAd.find(jsonFileName); it != embeddedAd.end()) return it->second;
    if (embeddedDir.empty())
        embeddedDir = platform::Paths::Join(platform::Paths::AssetDir(), "ads");
    std::shared_ptr<SelfAd> ad =
        SelfAd::FromJson(ReadAllText(platform::Paths::Join(embeddedDir, jsonFileName)));
    ad->data = ReadAllBytes(platform::Paths::Join(embeddedDir, ad->imagePath));
    embeddedReads_ += 2;
    embeddedAd[jsonFileName] = ad;
    return ad;
}

Nembra::Bytes SelfAdsController::ReadAllBytes(const std::string& path) {
    // Binary mode prevents newline translation, which would damage picture data on platforms that
    // do it. A file that cannot be opened throws, while an empty one gives empty bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return Nembra::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string SelfAdsController::ReadAllText(const std::string& path) {
    return Nembra::ToText(ReadAllBytes(path));
}
