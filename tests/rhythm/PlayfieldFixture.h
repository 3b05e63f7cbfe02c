#pragma once
// A playfield on the headless host with scripted input and the null audio device.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChartFixtures.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessHost.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "rhythm/Playfield.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/SongPlayer.h"
#include "rhythm/Statistics.h"

namespace rhythm::testing {

class PlayfieldTest : public ::testing::Test {
protected:
    void SetUp() override { Start(1.0 / 60.0); }
    void TearDown() override {
        host.reset();
        engine::Input::Uninstall();
        engine::AudioSystem::Reset();
        RhythmSettings::Reset();
    }

    // A fresh host stepping `step` seconds, with a new playfield.
    void Start(double step) {
        host.reset();
        engine::AudioSystem::Reset();
        host = std::make_unique<engine::HeadlessHost>(step);
        engine::Input::Install();
        engine::Screen::SetWindowSize(1280, 720);
        engine::SceneObject::Create("Main Camera").AddComponent<engine::Camera>();
        field = Playfield::Build();
        player = field.player;
        player->presentationLead = 0;
        player->onSongFinished.AddListener([this] { ++finished; });
        player->onNoteCreated.AddListener(
            [this](engine::SceneObject& o) { created.push_back(&o); });
        player->onNoteHit.AddListener([this](engine::SceneObject&, Grade g) { hits.push_back(g); });
        player->onNoteMissed.AddListener([this](engine::SceneObject&) { ++missed; });
        player->onLongNoteStarted.AddListener([this](engine::SceneObject&) { ++longStarts; });
        finished = missed = longStarts = 0;
        created.clear();
        hits.clear();
    }

    // A song of hand-made notes with no music: song time is host time since Play.
    static SongItem Silent(std::vector<ChartNote> notes, double length = 4) {
        SongItem item;
        item.chart = std::make_shared<const Chart>(MakeChart(std::move(notes), length));
        return item;
    }
    // Plays `song` and returns the host time of its song time 0.
    double PlayNow(const SongItem& song) {
        player->Play(song);
        return host->Now();
    }
    void RunToEnd(double maxSeconds = 200) {
        host->RunUntil([this] { return finished > 0; }, maxSeconds);
    }

    std::unique_ptr<engine::HeadlessHost> host;
    Playfield field;
    SongPlayer* player = nullptr;
    int finished = 0, missed = 0, longStarts = 0;
    std::vector<engine::SceneObject*> created;
    std::vector<Grade> hits;
};

}  // namespace rhythm::testing
