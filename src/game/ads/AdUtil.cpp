/*
 * Runs the game's ad requests over one shared State: the enable flag, the overlay, the message
 * display and the translator. Most entry points call EnsureInitialized first, which sets the
 * interstitial interval on the ad manager once. ShowInterstitial and PlayRewardVideo then await
 * the manager and log what it throws instead of passing it on.
 */
#include "game/ads/AdUtil.h"

#include "engine/core/Log.h"
#include "engine/l10n/LocalizationTable.h"
#include "engine/task/TaskState.h"
#include "engine/task/Waits.h"
#include "game/ads/AdManager.h"
#include "game/startup/TermKeys.h"

namespace {
struct State {
    bool initialized = false;
    bool enableAds = false;
    engine::WeakRef<engine::SceneObject> loadingView;
    IMessageDisplay* messageDisplay = nullptr;
    // Set when the display is a component, so a destroyed one reads as absent.
    engine::WeakRef<engine::Component> messageDisplayLife;
    // Tells a plain display, whose weak reference is empty from the start, from a component that
    // has since been destroyed.
    bool messageDisplayIsComponent = false;
    AdUtil::Translator translator;
};
State& S() {
    static State s;
    return s;
}

// Call it only inside a catch block, as it describes the exception being handled.
void LogError(const std::string& what) {
    engine::Log::Write("error: " + what + ": " + engine::DescribeError(std::current_exception()));
}
}  // namespace

void AdUtil::EnsureInitialized() {
    if (S().initialized) return;
    // Set before the manager is called, so a nested call returns at once.
    S().initialized = true;
    S().enableAds = true;
    AdManager::Instance().SetInterstitialIntervalTime(300, 300);
}

bool AdUtil::EnableAds() {
    EnsureInitialized();
    return S().enableAds;
}

engine::SceneObject* AdUtil::LoadingView() {
    EnsureInitialized();
    return S().loadingView.Get();
}

void AdUtil::SetLoadingView(engine::SceneObject* view) {
    EnsureInitialized();
    S().loadingView = engine::WeakRef<engine::SceneObject>(view);
}

IMessageDisplay* AdUtil::MessageDisplay() {
    EnsureInitialized();
    State& s = S();
    if (s.messageDisplayIsComponent && !s.messageDisplayLife) return nullptr;
    return s.messageDisplay;
}

void AdUtil::SetMessageDisplay(IMessageDisplay* display) {
    EnsureInitialized();
    State& s = S();
    s.messageDisplay = display;
    // A null display gives a null component, so the flag is cleared and MessageDisplay returns
    // null.
    auto* component = dynamic_cast<engine::Component*>(display);
    s.messageDisplayIsComponent = component != nullptr;
    s.messageDisplayLife = engine::WeakRef<engine::Component>(component);
}

bool AdUtil::IsAvailableShow() {
    EnsureInitialized();
    return AdManager::Instance().IsAvailableShowInterstitial();
}

engine::Task<void> AdUtil::ShowInterstitial(float delay) {
    EnsureInitialized();
    // Asked before the delay, so a request that would be refused ends without waiting.
    if (!S().enableAds || !IsAvailableShow()) co_return;
    co_await engine::Delay(delay);
    try {
        co_await AdManager::Instance().ShowInterstitial(false, false, 10, false);
    } catch (...) {
        LogError("interstitial request");
    }
}

engine::Task<bool> AdUtil::PlayRewardVideo() {
    EnsureInitialized();
    SetLoadingActive(true);
    // Kept when the flow throws, so that case also reaches the error message below.
    AdsStatus status = AdsStatus::INTERNAL_ERROR;
    try {
        RewardResult result =
            co_await AdManager::Instance().ShowRewardVideo(15, false, true, false);
        status = result.Status();
    } catch (...) {
        // The flow itself failed (an empty picker, a failed show): no reward, and the player
        // is told as for any other failure.
        LogError("reward video");
    }
    // Reached after success, failure and exception alike, since the catch above swallows; the
    // overlay is gone before the message box opens.
    SetLoadingActive(false);
    if (status == AdsStatus::SUCCESS) co_return true;

    std::string title = T(TermKeys::kError);
    std::string message = T(TermKeys::ForAdsStatus(status));
    // Looked up only after the video flow, so a display component destroyed meanwhile reads as
    // null here.
    IMessageDisplay* display = MessageDisplay();
    if (!display) {
        engine::Log::Write("error: no message box for: " + message);
        co_return false;
    }
    try {
        co_await display->Show(title, message);
    } catch (...) {
        LogError("message box");
    }
    co_return false;
}

void AdUtil::SetLoadingActive(bool active) {
    if (engine::SceneObject* view = S().loadingView.Get()) view->SetActive(active);
}

std::string AdUtil::T(const std::string& key) {
    const Translator& translator = S().translator;
    // An empty std::function tests false, which selects the localisation table.
    return translator ? translator(key) : engine::LocalizationTable::Main().Translate(key);
}

void AdUtil::SetTranslator(Translator translator) {
    S().translator = std::move(translator);
}

void AdUtil::ResetForTests() {
    // Clears the initialized flag as well, so the next entry point sets the manager's interval
    // again.
    S() = State{};
}
