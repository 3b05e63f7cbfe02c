#pragma once
// The game's own face of the ad layer and its ad policy: at most one interstitial per 300 seconds
// after a short delay, 10-second interstitial and 15-second rewarded-video load time-outs, an
// interstitial as fallback for a missing video, a loading overlay while the player waits and an
// error message when no reward can be granted. Main thread only.
#include <functional>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/task/Task.h"
#include "game/ads/IMessageDisplay.h"

class AdUtil {
public:
    using Translator = std::function<std::string(const std::string& key)>;

    // Interstitial requests are served (true from the first use on).
    static bool EnableAds();
    // The loading overlay shown while a rewarded video is being obtained; may be null.
    static engine::SceneObject* LoadingView();
    static void SetLoadingView(engine::SceneObject* view);
    // The message box for reward errors; may be null.
    static IMessageDisplay* MessageDisplay();
    static void SetMessageDisplay(IMessageDisplay* display);

    // Whether an interstitial request would be served now; counts nothing.
    static bool IsAvailableShow();
    // After `delay` seconds of game time, asks for an interstitial; ends at once when none would
    // be served. Reports nothing.
    static engine::Task<void> ShowInterstitial(float delay);
    // Plays a rewarded video (or its fallback interstitial) behind the loading overlay; true when
    // the reward is earned. Otherwise shows the error message and gives false after OK.
    static engine::Task<bool> PlayRewardVideo();

    // How term keys are translated; the game's localisation table unless set.
    static void SetTranslator(Translator translator);
    // Forgets the hand-over and the class initialisation (a new host in tests).
    static void ResetForTests();

private:
    static void EnsureInitialized();
    static std::string T(const std::string& key);
    static void SetLoadingActive(bool active);
};
