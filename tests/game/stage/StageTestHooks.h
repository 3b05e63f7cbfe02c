#pragma once
// Helpers for tests that run the real main scene outside MainSceneFixture (on an OffscreenHost,
// whose renderer draws real pixels).
#include <fstream>
#include <sstream>
#include <string>

#include "engine/l10n/LocalizationTable.h"
#include "game/stage/StageManager.h"
#include "rhythm/SongLibrary.h"

// The flow's hooks with no ads, no continue, and the songs' charts without their music (they keep
// time on the world clock).
inline StageManager::Hooks ChartOnlyHooks() {
    StageManager::Hooks hooks;
    hooks.handOver = [](StageManager&) {};
    hooks.interstitialRequest = [] {};
    hooks.continueGate = [] { return engine::Task<bool>::FromResult(false); };
    hooks.loadSong = [](int stage) {
        return engine::Task<rhythm::SongItem>::FromResult(
            rhythm::SongLibrary::LoadChartOnly(stage));
    };
    return hooks;
}

// The game's own texts into the process-wide table (empty it again after the test: other tests
// read term keys).
inline void LoadGameTerms() {
    std::ifstream terms(std::string(LUMIVALE_ASSET_DIR) + "/i18n/terms.tsv", std::ios::binary);
    std::stringstream table;
    table << terms.rdbuf();
    engine::LocalizationTable::Main().LoadTsv(table.str());
}
