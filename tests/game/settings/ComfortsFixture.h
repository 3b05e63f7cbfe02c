#pragma once
// The main scene at the title with keys reaching it as the host's would, the game's texts loaded
// and the player's settings kept in a folder of the test's own.
#include <filesystem>
#include <string>

#include "engine/input/Input.h"
#include "game/settings/GameSettings.h"
#include "game/stage/MainSceneFixture.h"
#include "game/stage/StageTestHooks.h"
#include "game/startup/LaunchSettings.h"
#include "platform/services/SettingsFile.h"

class ComfortsFixture : public MainSceneFixture {
protected:
    void SetUp() override {
        MainSceneFixture::SetUp();
        engine::Input::Install();
        dir_ = (std::filesystem::path(LUMIVALE_BINARY_DIR) / "comforts-test" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name())
                   .string();
        std::filesystem::remove_all(dir_);
        GameSettings::Load(dir_, LaunchSettings{});
        LoadGameTerms();
        LoadAtTitle();
        canvas_ = engine::SceneManager::ActiveScene().FindRoot("Canvas");
    }
    void TearDown() override {
        engine::LocalizationTable::Main() = engine::LocalizationTable();
        GameSettings::Reset();
        engine::Input::Uninstall();
        MainSceneFixture::TearDown();
    }
    // A key pressed now (and let go half a frame later), then a frame.
    void PressKey(engine::Key key) {
        engine::Input::Enqueue(
            engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, host.Now(), key));
        engine::Input::Enqueue(engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp,
                                                            host.Now() + host.Step() / 2, key));
        host.StepFrame();
    }
    platform::PlayerSettings Saved() const { return platform::SettingsFile(dir_).Load().settings; }

    std::string dir_;
    engine::SceneObject* canvas_ = nullptr;
};
