#pragma once
// The real main scene on the headless host, with its songs read without music (they keep time on
// the virtual clock), a scripted continue gate and recorded interstitial requests and events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/l10n/LocalizationTable.h"
#include "game/stage/MainScene.h"
#include "game/stage/StageManager.h"
#include "game/startup/LangManager.h"
#include "platform/services/ClipFileLoader.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/SongLibrary.h"
#include "rhythm/Statistics.h"

class MainSceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        platform::ClipFileLoader::Install();  // the cast's clips, from the assets
        LangManager::ResetForTests();
        rhythm::RhythmSettings::Reset();
        rhythm::RhythmSettings::autoplayHitRate = 1.0;
        StageManager::Hooks hooks;
        hooks.handOver = [](StageManager&) {};
        hooks.interstitialRequest = [this] {
            interstitials.push_back(engine::Time::UnscaledSeconds());
        };
        hooks.continueGate = [this] {
            gateCalls++;
            return engine::Task<bool>::FromResult(grantContinue);
        };
        hooks.loadSong = [](int stage) {
            return engine::Task<rhythm::SongItem>::FromResult(
                rhythm::SongLibrary::LoadChartOnly(stage));
        };
        StageManager::OverrideDefaultHooks(hooks);
        StageManager::SetEventSink([this](const std::string& line) {
            events.push_back(line.substr(6));
        });  // after "game: "
    }
    void TearDown() override {
        StageManager::OverrideDefaultHooks(std::nullopt);
        StageManager::SetEventSink(nullptr);
        rhythm::RhythmSettings::Reset();
        LangManager::ResetForTests();
    }

    // Loads the scene; the opening starts with the first frame.
    StageManager& Load() {
        MainScene::Register();
        engine::SceneManager::LoadSceneNow(MainScene::kName);
        m = engine::SceneManager::ActiveScene()
                .FindRoot("StageManager")
                ->GetComponent<StageManager>();
        host.StepFrame();
        return *m;
    }
    // Loads the scene and skips to the title.
    StageManager& LoadAtTitle() {
        Load();
        m->SkipOpeing();
        host.StepFrame();
        return *m;
    }
    // Runs until an event line starting with `prefix` has been emitted; false after `maxSeconds`.
    bool RunUntilEvent(const std::string& prefix, double maxSeconds = 400) {
        const size_t from = events.size();
        return host.RunUntil(
            [&] {
                for (size_t i = from; i < events.size(); ++i)
                    if (events[i].rfind(prefix, 0) == 0) return true;
                return false;
            },
            maxSeconds);
    }
    bool Saw(const std::string& line) const {
        for (auto& e : events)
            if (e == line) return true;
        return false;
    }

    engine::HeadlessHost host;
    StageManager* m = nullptr;
    std::vector<std::string> events;
    std::vector<double> interstitials;
    bool grantContinue = true;
    int gateCalls = 0;
};
