/*
 * Holds the settings twice in one shared state: `saved` is what belongs in the file, `current` is
 * what this run uses. Load fills both and lays the launch overrides over `current` alone; Change
 * edits both, pushes `current` to the engine, saves and then raises the event.
 */
#include "game/settings/GameSettings.h"

#include <memory>
#include <optional>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/startup/LaunchSettings.h"
#include "platform/services/SettingsFile.h"
#include "rhythm/LaneInput.h"
#include "rhythm/RhythmSettings.h"

namespace {
struct State {
    platform::PlayerSettings saved, current;
    std::optional<platform::SettingsFile> file;
    engine::Event<> changed;
};
State& S() {
    // Never freed, so it stays usable while other statics are destroyed at exit.
    static auto& s = *new State;
    return s;
}
}  // namespace

void GameSettings::Load(const std::string& configDir, const LaunchSettings& launch) {
    State& s = S();
    s.file.emplace(configDir);
    s.saved = s.file->Load().settings;
    // A key name this game has no key for (a newer or hand-edited file): the default keys.
    for (const std::string& name : s.saved.laneKeys) {
        if (rhythm::LaneInput::KeyFromName(name)) continue;
        engine::Log::Write("settings: unknown lane key " + name + ", the default keys are used");
        // All four go back together, since a single default could repeat another lane's key.
        s.saved.laneKeys = platform::PlayerSettings{}.laneKeys;
        break;
    }
    s.current = s.saved;
    // The flags were checked and parsed into the rhythm settings before this.
    if (!launch.laneKeys.empty()) s.current.laneKeys = rhythm::RhythmSettings::laneKeys;
    if (launch.audioOffsetGiven) s.current.audioOffsetMs = launch.audioOffsetMs;
    ApplyToEngine();
}

const platform::PlayerSettings& GameSettings::Current() {
    return S().current;
}
const platform::PlayerSettings& GameSettings::Saved() {
    return S().saved;
}

bool GameSettings::Change(const Edit& edit) {
    State& s = S();
    // Run on each copy, so an edit must work from the value it is handed: +5 ms makes an override
    // of 40 into 45 and a saved 0 into 5.
    edit(s.current);
    edit(s.saved);
    ApplyToEngine();
    const bool written = s.file && s.file->Save(s.saved);
    // Raised even when the write failed, as the change still holds.
    s.changed.Invoke();
    return written;
}

void GameSettings::ApplyToEngine() {
    const platform::PlayerSettings& c = S().current;
    rhythm::RhythmSettings::audioOffset = c.audioOffsetMs / 1000.0;
    rhythm::RhythmSettings::inputOffset = c.inputOffsetMs / 1000.0;
    rhythm::RhythmSettings::laneKeys = c.laneKeys;
    rhythm::RhythmSettings::musicVolume = c.musicVolume;
    rhythm::RhythmSettings::effectsVolume = c.effectsVolume;
    engine::AudioSystem::GetMixer().SetMasterVolume(c.masterVolume);
}

engine::Event<>& GameSettings::Changed() {
    return S().changed;
}

void GameSettings::Reset() {
    State& s = S();
    s.saved = s.current = platform::PlayerSettings{};
    s.file.reset();
    s.changed.RemoveAllListeners();
}
