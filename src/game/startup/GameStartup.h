#pragma once
// Wires the game together before the first scene: settings, the localisation table, scenes and
// the start-up hook's steps. The executable calls it once, then runs its host.
#include "game/startup/LaunchSettings.h"
#include "game/startup/LangManager.h"

namespace platform {
enum class SystemLanguage;
}

// Loads the table, registers scenes and templates and the start-up steps; returns the name of
// the first scene to load.
std::string ConfigureGame(const LaunchSettings& settings);

// Hands the rhythm switches (offset, autoplay, lane keys) to the rhythm engine; false with an
// error text when a value is unusable.
bool ApplyRhythmSettings(const LaunchSettings& settings, std::string& error);

// Checks the main game's settings (share host, auto controls); false with an error text.
bool CheckGameSettings(const LaunchSettings& settings, std::string& error);

// The game's view of the platform's system language.
SystemLanguageKind ToSystemLanguageKind(platform::SystemLanguage language);
