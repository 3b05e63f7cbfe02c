/*
 * Drives AdMob's event-based SDK and offers its ads as awaitable loads and shows. Init has to come
 * first: it picks the unit identifiers, starts the SDK, builds the banner view and begins
 * preloading the kinds in use. Interstitials and rewarded videos follow one pattern: attach
 * listeners, call the SDK, then wait until a listener has written the outcome to shared state.
 * After an ad closes, its handler starts loading the next one. Listeners that touch the provider
 * test a weak copy of life_ first, because the SDK may fire them later than the provider lives.
 */
#include "game/ads/providers/AdMobProvider.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/task/Waits.h"
#include "game/ads/AdConfig.h"
#include "game/ads/DictUtil.h"
#include "game/net/HttpRequest.h"
#include "game/net/NembraConst.h"
#include "platform/ads/AdNetworkSdks.h"

namespace {

platform::ads::AdMobSize ToSdk(AdMobBannerSize size) {
    return {size.width, size.height};
}
// Converts by number, so both enumerations must keep the same values for the same positions;
// reordering one of them would misplace banners without a compile error.
platform::ads::AdMobPosition ToSdk(AdMobBannerPosition position) {
    return static_cast<platform::ads::AdMobPosition>(static_cast<int>(position));
}

// Out of line: built inside an SDK handler, GCC takes the empty cause for uninitialised.
[[gnu::noinline]] RewardResult Loaded() {
    return RewardResult(AdsStatus::SUCCESS);
}

// Takes the message by value so that the coroutine owns its text while the request is under way,
// long after the SDK's string may be gone.
engine::Task<void> SendReport(std::string message) {
    try {
        auto sending = Nembra::HttpRequest::Post(Nembra::NembraConst::ADS_SERVER + "/admobError")
                           .SetRawUTF8(message, "text/plain")
                           .SendRequest();
        co_await sending;
    } catch (...) {
        // A report that cannot be delivered changes nothing.
    }
}

}  // namespace

const AdProviderClass& AdMobProvider::Class() {
    return ProviderClassOf<AdMobProvider>("AdMobProvider");
}

// Uses the same keys as the configuration's own options, so Init can read either table with the
// same code. Built on the first call and shared afterwards.
const AdOptions& AdMobProvider::DEV_UNITID_OPTS() {
    static const AdOptions opts = [] {
        AdOptions o;
        o.Set(OPTION_APP_ID, std::string("ca-app-pub-0000000000000000~1111111111"));
        o.Set(OPTION_BANNER_UNIT_ID, std::string("ca-app-pub-0000000000000000/1111111111"));
        o.Set(OPTION_INTERSTITIAL_UNIT_ID, std::string("ca-app-pub-0000000000000000/2222222222"));
        o.Set(OPTION_VIDEO_UNIT_ID, std::string("ca-app-pub-0000000000000000/3333333333"));
        return o;
    }();
    return opts;
}

AdMobProvider::AdMobProvider() = default;
AdMobProvider::~AdMobProvider() = default;

// Both conditions matter: Init stores sdk_ before it calls Initialize, so a non-null pointer alone
// does not show that the start succeeded.
platform::ads::AdMobSdk& AdMobProvider::Sdk() const {
    // Loads after an Init that failed are this provider's own failures; the flows move on.
    if (!started_ || !sdk_) throw std::logic_error("the AdMob SDK has not started");
    return *sdk_;
}

void AdMobProvider::Init(std::shared_ptr<const AdConfig> adConfig) {
    const bool development = adConfig->IsDevelopment();
    useBanner = adConfig->BannerRatio().Contains(&Class());
    useInterstitial = adConfig->InterstitialRatio().Contains(&Class());
    useVideo = adConfig->RewardVideoRatio().Contains(&Class());
    // In development all four identifiers come from the built-in table and the configured ones are
    // ignored; the banner's size and position below still come from the configuration.
    const AdOptions& ids = development ? DEV_UNITID_OPTS() : adConfig->Options();
    appId = DictUtil::GetAsString(ids, OPTION_APP_ID);
    bannerUnitId = DictUtil::GetAsString(ids, OPTION_BANNER_UNIT_ID);
    interstitialUnitId = DictUtil::GetAsString(ids, OPTION_INTERSTITIAL_UNIT_ID);
    videoUnitId = DictUtil::GetAsString(ids, OPTION_VIDEO_UNIT_ID);

    sdk_ = platform::ads::AdNetworkSdks::AdMob();
    sdk_->Initialize(appId.value_or(""));
    // Reached only when Initialize returned normally. If it throws, the flag stays false and later
    // loads that need the SDK fail in Sdk().
    started_ = true;

    if (useBanner) {
        auto size =
            DictUtil::GetOrDefault(adConfig->Options(), OPTION_AD_SIZE, AdMobBannerSize::Banner());
        auto position = DictUtil::GetOrDefault(adConfig->Options(), OPTION_AD_POSITION,
                                               AdMobBannerPosition::Bottom);
        BannerView =
            sdk_->CreateBannerView(bannerUnitId.value_or(""), ToSdk(size), ToSdk(position));
        // Each handler must test this before it reads or writes a member, since `this` dangles
        // once the provider is destroyed.
        std::weak_ptr<int> life = life_;
        BannerView->OnAdLoaded.AddListener([this, life] {
            if (life.expired()) return;
            BannerState = LoadState::LOADED;
            // A show requested during the load is carried out now. The state is already LOADED, so
            // ShowBanner skips its loading branch and does not start another request.
            if (_isBannerShowing) ShowBanner(true);
        });
        // ERROR differs from both LOADED and LOADING, so the next ShowBanner(true) makes a fresh
        // attempt; nothing retries by itself.
        BannerView->OnAdFailedToLoad.AddListener([this, life](const std::string&) {
            if (life.expired()) return;
            if (OnLoadError) OnLoadError();
            BannerState = LoadState::ERROR;
        });
    }
    if (useInterstitial) LoadInterstitial().Forget();
    if (useVideo) LoadRewardVideo().Forget();
}

// One request at a time. The state changes before LoadAd, so an answer that came during the call
// would not be overwritten with LOADING.
void AdMobProvider::LoadBanner() {
    if (BannerState == LoadState::LOADING) return;
    BannerState = LoadState::LOADING;
    BannerView->LoadAd(platform::ads::AdMobRequest{});
}

// Does nothing when Init made no banner view, and the callback is then dropped. Otherwise a first
// ShowBanner(true) in state NONE keeps the callback, starts the load and sets the flag that makes
// the loaded handler show the banner again. While the banner is LOADED, a new callback is ignored;
// while it is LOADING, the new one replaces the old, even if it is empty.
void AdMobProvider::ShowBanner(bool show, std::function<void()> onLoadError) {
    if (!BannerView) return;
    if (show) {
        if (BannerState != LoadState::LOADED) {
            OnLoadError = std::move(onLoadError);
            LoadBanner();
        }
        _isBannerShowing = true;
        BannerView->Show();
    } else {
        _isBannerShowing = false;
        BannerView->Hide();
    }
}

// The message is kept as the cause in both cases. For example, "No fill from server" gives NOFILL,
// while "no fill" gives UNKNOWN_ERROR.
RewardResult AdMobProvider::FailureOf(const std::string& message) {
    // The network's own no-fill wording, letter case included.
    AdsStatus status =
        message.find("No fill") != std::string::npos ? AdsStatus::NOFILL : AdsStatus::UNKNOWN_ERROR;
    return RewardResult(status, AdCause(message));
}

void AdMobProvider::TrackLoadError(std::string message) {
    SendReport(std::move(message)).Forget();
}

bool AdMobProvider::IsInterstitialLoaded() const {
    return InterstitialAd && InterstitialAd->IsLoaded();
}

bool AdMobProvider::IsRewardVideoLoaded() const {
    return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

engine::Task<RewardResult> AdMobProvider::LoadInterstitial() {
    std::weak_ptr<int> life = life_;
    // An interstitial that is loading or loaded is reused. A second caller skips this block and
    // waits for the same result, and for a loaded one the wait is already satisfied.
    if (!InterstitialAd) {
        auto ad = Sdk().CreateInterstitial(interstitialUnitId.value_or(""));
        // Clears the previous load's outcome; otherwise the wait below would end at once with an
        // old answer.
        InterstitialLoadResult.reset();
        // The listener numbers are known only after AddListener returns, yet both handlers need
        // both of them to detach. They share this pair, which is filled in as the listeners are
        // added.
        auto ids = std::make_shared<std::pair<int, int>>(0, 0);
        // Weak: the handlers live in the object, which must not keep itself alive.
        std::weak_ptr<platform::ads::AdMobInterstitial> weakAd = ad;
        auto detach = [weakAd, ids] {
            if (auto held = weakAd.lock()) {
                held->OnAdLoaded.RemoveListener(ids->first);
                held->OnAdFailedToLoad.RemoveListener(ids->second);
            }
        };
        ids->first = ad->OnAdLoaded.AddListener([this, life, detach] {
            if (life.expired()) return;
            InterstitialLoadResult = Loaded();
            detach();
        });
        // Stores the failure before the interstitial is dropped, so callers already waiting still
        // get their answer. Only the object this handler belongs to is dropped, not a newer one.
        ids->second = ad->OnAdFailedToLoad.AddListener(
            [this, life, detach, weakAd](const std::string& message) {
                if (life.expired()) return;
                TrackLoadError("LoadInterstitial: " + message);
                InterstitialLoadResult.emplace(FailureOf(message));
                detach();
                // A failure is this load's answer, not the network's last word: the next load
                // makes a new interstitial.
                if (InterstitialAd == weakAd.lock()) InterstitialAd.reset();
            });
        // Must precede LoadAd, so that a failure reported during that call finds the interstitial
        // it has to drop.
        InterstitialAd = ad;
        ad->LoadAd(platform::ads::AdMobRequest{});
    }
    // Waits for the answer of the load under way (its result stays after a failure drops it).
    auto answered = engine::WaitUntil(
        [this, life] { return life.expired() || InterstitialLoadResult.has_value(); });
    co_await answered;
    // The wait also ends when the provider is destroyed, and then the result member may no longer
    // be read.
    if (life.expired()) throw std::runtime_error("the AdMob provider went away");
    co_return *InterstitialLoadResult;
}

// Loads first if nothing is ready, then completes when the player closes the ad. A failed load is
// returned unchanged, so the caller sees NOFILL or the other cause.
engine::Task<RewardResult> AdMobProvider::ShowInterstitial() {
    std::weak_ptr<int> life = life_;
    if (!IsInterstitialLoaded()) {
        auto loading = LoadInterstitial();
        RewardResult loaded = co_await loading;
        if (loaded.Status() != AdsStatus::SUCCESS) co_return loaded;
    }
    // The provider may have gone during the load, so life is tested before the member is read.
    if (life.expired() || !InterstitialAd) throw std::runtime_error("no AdMob interstitial");
    // Keeps the ad alive for the whole show, because the close handler releases the member.
    auto ad = InterstitialAd;
    // Lives outside the provider and is set before the life test, so the wait can finish even if
    // the provider goes away while the ad is on screen.
    auto closed = std::make_shared<bool>(false);
    auto id = std::make_shared<int>(0);
    std::weak_ptr<platform::ads::AdMobInterstitial> weakAd = ad;
    *id = ad->OnAdClosed.AddListener([this, life, closed, id, weakAd] {
        *closed = true;
        if (auto shown = weakAd.lock()) shown->OnAdClosed.RemoveListener(*id);
        if (life.expired()) return;
        if (InterstitialAd == weakAd.lock()) InterstitialAd.reset();
        // Relies on the reset just above: with the shown ad still in place, this load would return
        // its old SUCCESS instead of requesting a new one.
        LoadInterstitial().Forget();
    });
    ad->Show();
    auto waiting = engine::WaitUntil([closed] { return *closed; });
    co_await waiting;
    co_return RewardResult(AdsStatus::SUCCESS);
}

// Unlike interstitials, a single rewarded-video object is kept and reused for each load. The
// outcome goes to a holder owned by this call, so the handlers need neither `this` nor a life
// test.
engine::Task<RewardResult> AdMobProvider::LoadRewardVideo() {
    if (!rewardBasedVideo) rewardBasedVideo = Sdk().RewardedVideo();
    auto video = rewardBasedVideo;
    if (video->IsLoaded()) co_return RewardResult(AdsStatus::SUCCESS);
    auto holder = std::make_shared<std::optional<RewardResult>>();
    auto ids = std::make_shared<std::pair<int, int>>(0, 0);
    std::weak_ptr<platform::ads::AdMobRewardedVideo> weakVideo = video;
    auto detach = [weakVideo, ids] {
        if (auto v = weakVideo.lock()) {
            v->OnAdLoaded.RemoveListener(ids->first);
            v->OnAdFailedToLoad.RemoveListener(ids->second);
        }
    };
    ids->first = video->OnAdLoaded.AddListener([holder, detach] {
        *holder = Loaded();
        detach();
    });
    ids->second = video->OnAdFailedToLoad.AddListener([holder, detach](const std::string& message) {
        TrackLoadError("LoadRewardVideo: " + message);
        holder->emplace(FailureOf(message));
        detach();
    });
    video->LoadAd(platform::ads::AdMobRequest{}, videoUnitId.value_or(""));
    auto answered = engine::WaitUntil([holder] { return holder->has_value(); });
    co_await answered;
    co_return **holder;
}

// Does not load by itself: without a ready video it returns INTERNAL_ERROR, so a load has to
// succeed first.
engine::Task<RewardResult> AdMobProvider::ShowRewardVideo() {
    if (!rewardBasedVideo || !rewardBasedVideo->IsLoaded())
        co_return RewardResult(AdsStatus::INTERNAL_ERROR);
    std::weak_ptr<int> life = life_;
    auto video = rewardBasedVideo;
    // Starts as CANCEL, and only the reward event turns it into SUCCESS. A video closed early
    // therefore yields CANCEL; one that is rewarded and then closed yields SUCCESS.
    struct Show {
        AdsStatus status = AdsStatus::CANCEL;
        bool closed = false;
        int rewardedId = 0, closedId = 0;
    };
    auto show = std::make_shared<Show>();
    std::weak_ptr<platform::ads::AdMobRewardedVideo> weakVideo = video;
    show->rewardedId = video->OnAdRewarded.AddListener([show, weakVideo] {
        engine::Log::Write("OnAdRewarded");
        show->status = AdsStatus::SUCCESS;
        if (auto v = weakVideo.lock()) v->OnAdRewarded.RemoveListener(show->rewardedId);
    });
    // Removes the reward listener as well, since a cancelled video never fired it and the same
    // object serves the next show, where a leftover listener would still be attached.
    show->closedId = video->OnAdClosed.AddListener([this, life, show, weakVideo] {
        if (auto v = weakVideo.lock()) {
            v->OnAdRewarded.RemoveListener(show->rewardedId);
            v->OnAdClosed.RemoveListener(show->closedId);
        }
        if (!life.expired()) LoadRewardVideo().Forget();
        show->closed = true;
    });
    video->Show();
    auto waiting = engine::WaitUntil([show] { return show->closed; });
    co_await waiting;
    co_return RewardResult(show->status);
}
