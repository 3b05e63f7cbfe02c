#pragma once
// Start-up before the first scene: the language from the system language, then the ad manager,
// the house-ad language listener and the app-info load, in that order. The steps that belong to
// other subsystems are reached through StartupSteps so that this order is fixed in one place.
#include <functional>

#include "game/startup/LangManager.h"

struct StartupSteps {
    std::function<SystemLanguageKind()> systemLanguage;
    // AdManager.Instance.Init(new AppAdConfig), not awaited.
    std::function<void()> startAdManager;
    // Adds the house-ad default-language listener to LangManager.ChangeLanguageEvent.
    std::function<void()> addHouseAdLanguageListener;
    // Starts the app-info load for the record "Lumivale", not awaited.
    std::function<void()> startAppInfoLoad;
};

class RuntimeInitializer {
public:
    // The steps the hook runs; the game wires the real ones at process start.
    static void SetSteps(StartupSteps steps);
    // Runs the before-first-scene hook; only the first call in a process does anything.
    static void RunBeforeSceneLoad();
    // Called by the splash once the logo is fully shown. Empty: work placed here is hidden behind
    // the logo, since its run time shortens the logo hold.
    static void InitializeAfterLoadSplashScreenScene();
    // Lets a test run the hook again.
    static void ResetForTests();

private:
    static void InitializeBeforeSceneLoad();
};
