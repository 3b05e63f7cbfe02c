/*
 * Creates the ad singleton on its overlay and sets up what the show flows draw on: providers, one
 * picker per ad kind and the interval checker. Init turns the configuration's class tables into
 * providers and pickers, lets cached ratios replace the pickers, and only then initialises the
 * providers. Class tables create providers as needed, whereas name tables can only reach ones
 * already registered, so registration has to come before a ratio is applied. Pickers and checker
 * are replaced whole rather than edited.
 */
#include "game/ads/AdManager.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/task/TaskState.h"
#include "game/ads/AdRatio.h"
#include "game/ads/CountIntervalChecker.h"
#include "game/ads/NopAdProvider.h"
#include "game/ads/TimeIntervalChecker.h"
#include "game/ads/house/ISelfAdsController.h"
#include "game/ads/providers/AdMobProvider.h"
#include "game/net/AdServerLog.h"
#include "game/net/AppInfoLoader.h"
#include "game/net/NFileCache.h"

namespace {
// Weak, so it does not keep the manager alive; once the manager is gone Get() gives null and
// Instance() builds anew.
engine::WeakRef<AdManager>& InstanceRef() {
    static engine::WeakRef<AdManager> instance;
    return instance;
}

const char* const RATIO_CACHE_KEY = "adRatio_cache";

std::shared_ptr<AdPicker> EmptyPicker() {
    return std::make_shared<AdPicker>(OrderedMap<AdManager::ProviderPtr, int32_t>{});
}
}  // namespace

// The pickers start empty but not null, so the accessors can dereference them before Init. The
// interval checker starts at a count of 1, which lets every request through.
AdManager::AdManager()
    : bannerPicker_(EmptyPicker()),
      interstitialPicker_(EmptyPicker()),
      rewardVideoPicker_(EmptyPicker()),
      intervalChecker_(std::make_unique<CountIntervalChecker>(1, 0)) {}

AdManager::~AdManager() = default;

AdManager& AdManager::Instance() {
    if (AdManager* existing = InstanceRef().Get()) return *existing;
    engine::SceneObject* overlay = engine::Resources::Instantiate("SelfAdsUI");
    // A bare object has no house-ad controller: the background colour then reads as clear, setting
    // it does nothing, and ShowInterstitial throws if it gets as far as the house ad.
    if (!overlay) overlay = &engine::SceneObject::Create("SelfAdsUI");  // ads still answer
    engine::SceneManager::DontDestroyOnLoad(*overlay);
    AdManager& manager = overlay->AddComponent<AdManager>();
    InstanceRef() = engine::WeakRef<AdManager>(manager);
    if (auto* controller = overlay->GetComponentInChildren<ISelfAdsController>(true)) {
        manager.selfAdsController_ = controller;
        // The interface pointer cannot tell whether its object still lives, so the same object is
        // also kept as a component behind a weak reference.
        manager.selfAdsComponent_ = dynamic_cast<engine::Component*>(controller);
    }
    return manager;
}

bool AdManager::HasInstance() {
    return InstanceRef().Get() != nullptr;
}

void AdManager::OnDisable() {
    // The overlay goes with the singleton; a later Instance read builds a new one.
    if (InstanceRef().Get() != this) return;
    // Cleared before the overlay is destroyed, so an Instance() read during the teardown cannot
    // return this manager.
    InstanceRef() = {};
    engine::SceneObject* root = &Owner();
    while (root->Parent()) root = root->Parent();
    engine::SceneObject::Destroy(root);
}

ISelfAdsController* AdManager::SelfAdsController() const {
    return selfAdsComponent_ ? selfAdsController_ : nullptr;
}

void AdManager::InitTaskRunner() {
    // Tasks resume in the engine's frame loop from the first frame on; nothing to attach here.
}

engine::Task<void> AdManager::Init(std::shared_ptr<const ::AdConfig> adConfig) {
    if (adConfig_) {
        // Providers are initialised exactly once; a second configuration would break that.
        engine::Log::Write("error: AdManager.Init called again; ignored");
        co_return;
    }
    // Checked before adConfig_ is set, so a null configuration leaves Init open for a later call.
    if (!adConfig) throw std::invalid_argument("AdManager.Init needs a configuration");
    adConfig_ = adConfig;
    InitTaskRunner();
    bannerPicker_ = CreateAdPicker(adConfig->BannerRatio());
    interstitialPicker_ = CreateAdPicker(adConfig->InterstitialRatio());
    rewardVideoPicker_ = CreateAdPicker(adConfig->RewardVideoRatio());

    // A damaged cache entry must not cost the process its ads: log it, keep the configuration's
    // pickers, and let the update below replace the entry.
    // A damaged cache entry must not cost the process its ads: log it, keep the configuration's
    // pickers, and let the update below replace the entry. The entry is read and parsed here, in
    // the frame, so it is held to the ratio document's size limit before it is even read.
    try {
        if (auto cached =
                Nembra::NFileCache::GetStringNow(RATIO_CACHE_KEY, 0, AdRatio::Kind().maxBytes)) {
            AdRatio ratio = AdRatio::fromJson(*cached);
            // Registered before the ratio is applied because a name table skips unknown providers:
            // a cached adMob=1000 would be dropped if the configuration had not listed AdMob.
            GetAdProviderInstance(AdMobProvider::Class());
            ApplyRatio(ratio);
            engine::Log::Write("ads: ratios from the cache applied: " + DescribePickers());
        }
    } catch (...) {
        engine::Log::Write("ads: ignoring the cached ad ratios: " +
                           engine::DescribeError(std::current_exception()));
    }

    // Runs after the cache step so that a provider registered there is initialised too. Size() is
    // read again on each pass, so one added during the loop is also counted.
    for (size_t i = 0; i < adProviders_.Size(); ++i) adProviders_.At(i).second->Init(adConfig);

    // Both log their own failures.
    Nembra::AdServerLog::ForgetLogged(UpdateRatio());
    Nembra::AdServerLog::ForgetLogged(Nembra::AppInfoLoader::Load(
        Nembra::AppInfo(adConfig->AppId(), std::string(), std::nullopt)));
    co_return;
}

// Keyed by the address of the class object, so a class must be passed as the same object each
// time. The new provider is registered but not initialised; Init does that for those present when
// its loop runs.
AdManager::ProviderPtr AdManager::GetAdProviderInstance(const AdProviderClass& cls) {
    if (ProviderPtr* existing = adProviders_.Find(&cls)) return *existing;
    ProviderPtr created = cls.Create();
    adProviders_.Set(&cls, created);
    return created;
}

AdManager::ProviderPtr AdManager::GetAdProviderByName(const std::string& id) const {
    for (const auto& [cls, provider] : adProviders_)
        if (provider->Id() == id) return provider;
    return nullptr;
}

std::shared_ptr<AdPicker> AdManager::CreateAdPicker(const RatioTable& table) {
    OrderedMap<ProviderPtr, int32_t> ratio;
    for (const auto& [cls, weight] : table) ratio.Set(GetAdProviderInstance(*cls), weight);
    return std::make_shared<AdPicker>(ratio);
}

// Names without a provider are dropped: {unity: 100, other: 50} with only unity registered gives
// unity=100. The no-op provider steps in only when nothing matched; a matched provider of weight 0
// still counts as an entry and keeps it out.
std::shared_ptr<AdPicker> AdManager::CreateAdPicker(const NameTable& table) const {
    OrderedMap<ProviderPtr, int32_t> ratio;
    for (const auto& [name, weight] : table)
        if (ProviderPtr provider = GetAdProviderByName(name)) ratio.Set(provider, weight);
    if (ratio.Empty()) ratio.Set(NopAdProvider::Instance(), 100);
    return std::make_shared<AdPicker>(ratio);
}

void AdManager::ApplyRatio(const AdRatio& ratio) {
    bannerPicker_ = CreateAdPicker(ratio.banner);
    interstitialPicker_ = CreateAdPicker(ratio.interstitial);
    rewardVideoPicker_ = CreateAdPicker(ratio.rewardVideo);
}

std::string AdManager::DescribePickers() const {
    auto describe = [](const char* kind, const AdPicker& p) {
        std::string out = kind;
        for (const auto& [provider, weight] : p.picker.Ratio)
            out += " " + provider->Id() + "=" + std::to_string(weight);
        return out;
    };
    return describe("banner", *bannerPicker_) + "; " +
           describe("interstitial", *interstitialPicker_) + "; " +
           describe("rewardVideo", *rewardVideoPicker_);
}

void AdManager::SetDisableAd(bool value) {
    if (value) HideBanner();
    disableAd_ = value;
}

engine::Color AdManager::InterstitialBackgroundColor() const {
    ISelfAdsController* controller = SelfAdsController();
    return controller ? controller->InterstitialBackground() : engine::Color::Clear();
}

void AdManager::SetInterstitialBackgroundColor(engine::Color color) {
    if (ISelfAdsController* controller = SelfAdsController())
        controller->SetInterstitialBackground(color);
}

// A new checker replaces the old one, so earlier counts are lost and a time limit set before no
// longer applies.
void AdManager::SetInterstitialIntervalCount(int32_t intervalCount, int32_t initialCount) {
    intervalChecker_ = std::make_unique<CountIntervalChecker>(intervalCount, initialCount);
}

void AdManager::SetInterstitialIntervalTime(int32_t intervalSecond, int32_t initialSecond) {
    intervalChecker_ = std::make_unique<TimeIntervalChecker>(intervalSecond, initialSecond);
}

std::optional<Nembra::AppInfo> AdManager::GetAppInfo() const {
    return Nembra::AppInfoLoader::Get();
}
