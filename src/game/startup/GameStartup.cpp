#include "game/startup/GameStartup.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/l10n/LocalizationTable.h"
#include "platform/services/LocaleLanguage.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/RhythmTestScene.h"
#include "platform/services/Paths.h"
#include "game/startup/RuntimeInitializer.h"
#include "game/startup/StartupScenes.h"

namespace {
void LoadTerms() {
    std::string path = platform::Paths::Join(platform::Paths::AssetDir(), "i18n/terms.tsv");
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        engine::Log::Write("Localisation table not found: " + path);
        return;
    }
    std::stringstream content;
    content << in.rdbuf();
    engine::LocalizationTable::Main().LoadTsv(content.str());
}
}  // namespace

SystemLanguageKind ToSystemLanguageKind(platform::SystemLanguage language) {
    switch (language) {
        case platform::SystemLanguage::Japanese: return SystemLanguageKind::Japanese;
        case platform::SystemLanguage::ChineseTraditional: return SystemLanguageKind::ChineseTraditional;
        case platform::SystemLanguage::ChineseSimplified: return SystemLanguageKind::ChineseSimplified;
        case platform::SystemLanguage::Chinese: return SystemLanguageKind::Chinese;
        default: return SystemLanguageKind::Other;
    }
}

bool ApplyRhythmSettings(const LaunchSettings& settings, std::string& error) {
    rhythm::RhythmSettings::Reset();
    rhythm::RhythmSettings::audioOffset = settings.audioOffsetMs / 1000.0;
    rhythm::RhythmSettings::autoplayAccuracy = settings.autoplayAccuracy;
    rhythm::RhythmSettings::autoplaySeed = settings.seed;
    if (!settings.laneKeys.empty() && !rhythm::RhythmSettings::ParseLaneKeys(settings.laneKeys)) {
        error = "--lane-keys needs four different key names, e.g. D,F,J,K";
        return false;
    }
    return true;
}

std::string ConfigureGame(const LaunchSettings& settings) {
    LoadTerms();
    RegisterStartupScenes();
    if (settings.scene == rhythm::RhythmTestScene::kName) rhythm::RhythmTestScene::Register(settings.song);
    StartupSteps steps;
    steps.systemLanguage = [] { return ToSystemLanguageKind(platform::LocaleLanguage::FromEnvironment()); };
    RuntimeInitializer::SetSteps(std::move(steps));
    return settings.scene.empty() ? kSplashSceneName : settings.scene;
}
