#pragma once
// The player's settings for this run: what the settings file holds, with the launch's flags and
// LUMIVALE_* variables laid over it. The overrides hold for this run only; the file only ever gets
// what it held plus the player's own changes.
#include <functional>
#include <string>

#include "engine/core/Event.h"
#include "platform/services/PlayerSettings.h"

struct LaunchSettings;

class GameSettings {
public:
    using Edit = std::function<void(platform::PlayerSettings&)>;

    // Reads settings.json in `configDir` (a damaged file is set aside and the defaults used),
    // then lays `launch`'s overrides over it, and applies the result to the engine.
    static void Load(const std::string& configDir, const LaunchSettings& launch);
    // The settings in force.
    static const platform::PlayerSettings& Current();
    // What the file holds (or will, once a save succeeds).
    static const platform::PlayerSettings& Saved();
    // The player changes settings: `edit` applies to this run and to the file, which is written
    // at once. False when the file could not be written (logged; the change holds for this run).
    static bool Change(const Edit& edit);
    // Pushes the settings in force to the rhythm engine and the mixer (after a host has started
    // its sound, whose mixer begins at full volume).
    static void ApplyToEngine();
    // Raised after every Change.
    static engine::Event<>& Changed();
    // Defaults, no file (tests).
    static void Reset();
};
