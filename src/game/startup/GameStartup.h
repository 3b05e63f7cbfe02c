#pragma once
// Wires the game together before the first scene: settings, the localisation table, scenes and
// the start-up hook's steps. The executable calls it once, then runs its host.
#include "game/startup/LangManager.h"
#include "game/startup/LaunchSettings.h"
#include "game/startup/RuntimeInitializer.h"

namespace platform {
enum class SystemLanguage;
}

// Loads the table, registers scenes and templates and the start-up steps; returns the name of
// the first scene to load.
std::string ConfigureGame(const LaunchSettings& settings);

// True when the run could not do what it was asked (the rhythm test's song could not be read);
// the process then exits with 1.
bool GameRunFailed();

// The real start-up steps ConfigureGame hands to RuntimeInitializer (tests run them for real).
StartupSteps GameStartupSteps();

// Hands the rhythm switches (offset, autoplay, lane keys) to the rhythm engine; false with an
// error text when a value is unusable.
bool ApplyRhythmSettings(const LaunchSettings& settings, std::string& error);

// Checks the main game's settings (share host, auto controls); false with an error text.
bool CheckGameSettings(const LaunchSettings& settings, std::string& error);

// The game's view of the platform's system language.
SystemLanguageKind ToSystemLanguageKind(platform::SystemLanguage language);
