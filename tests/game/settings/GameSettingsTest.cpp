/*
 * Checks how player settings pass between three places: the settings file in a folder, the values
 * GameSettings holds for the run, and the static values of rhythm::RhythmSettings. A test prepares
 * a folder, loads it together with launch settings, and compares what arrives in each place,
 * before or after a change. These settings are global state, so the fixture resets both classes
 * before and after each test.
 */
#include "game/settings/GameSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/startup/LaunchSettings.h"
#include "platform/services/SettingsFile.h"
#include "rhythm/RhythmSettings.h"

namespace {
namespace fs = std::filesystem;

class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so no test reads another's file. Clearing it
        // first removes what an earlier run left behind.
        dir_ = (fs::path(LUMIVALE_BINARY_DIR) / "game-settings-test" /
                ::testing::UnitTest::GetInstance()->current_test_info()->name())
                   .string();
        fs::remove_all(dir_);
        rhythm::RhythmSettings::Reset();
        GameSettings::Reset();
    }
    void TearDown() override {
        rhythm::RhythmSettings::Reset();
        GameSettings::Reset();
    }
    std::string dir_;
};

TEST_F(GameSettingsTest, FlagsWinForTheRunAndAreNeverWrittenBack) {
    platform::PlayerSettings kept;
    kept.laneKeys = {"A", "S", "K", "L"};
    kept.audioOffsetMs = 20;
    platform::SettingsFile file(dir_);
    ASSERT_TRUE(file.Save(kept));

    const char* argv[] = {"lumivale", "--lane-keys", "Q,W,E,R", "--audio-offset", "-35"};
    // The lookup answers null to each name it is asked for, so only the five arguments can set
    // anything.
    ParseResult parsed =
        ParseLaunchSettings(5, argv, [](const char*) -> const char* { return nullptr; });
    ASSERT_TRUE(parsed.error.empty());
    ASSERT_TRUE(rhythm::RhythmSettings::ParseLaneKeys(parsed.settings.laneKeys));
    GameSettings::Load(dir_, parsed.settings);

    EXPECT_EQ(GameSettings::Current().laneKeys, (std::array<std::string, 4>{"Q", "W", "E", "R"}));
    EXPECT_EQ(rhythm::RhythmSettings::laneKeys, GameSettings::Current().laneKeys);
    // The flag is in milliseconds and the rhythm side in seconds: -35 becomes -0.035.
    EXPECT_DOUBLE_EQ(rhythm::RhythmSettings::audioOffset, -0.035);

    // The player turns the music down: that is saved, the flags' values are not.
    EXPECT_TRUE(GameSettings::Change([](platform::PlayerSettings& s) { s.musicVolume = 0.5f; }));
    // The file must still hold A, S, K, L and 20 ms, with the music volume as its only difference,
    // while the run goes on with Q, W, E, R.
    platform::PlayerSettings expected = kept;
    expected.musicVolume = 0.5f;
    EXPECT_EQ(file.Load().settings, expected);
    EXPECT_EQ(GameSettings::Current().laneKeys[0], "Q");
    EXPECT_FLOAT_EQ(rhythm::RhythmSettings::musicVolume, 0.5f);
}

TEST_F(GameSettingsTest, AnUnwritableConfigFolderCostsOnlyTheSaving) {
    fs::create_directories(dir_);
    // A plain file stands where a parent folder would be needed, so the config folder can't be
    // created, whatever rights the user has.
    std::ofstream(dir_ + "/file") << "x";
    const std::string impossible = dir_ + "/file/lumivale";  // a folder under a file
    GameSettings::Load(impossible, LaunchSettings{});
    EXPECT_EQ(GameSettings::Current(), platform::PlayerSettings{});

    int changes = 0;
    GameSettings::Changed().AddListener([&] { ++changes; });
    // False reports the failed save only. The value is applied all the same and the listener hears
    // of it once: 12 ms becomes 0.012 s.
    EXPECT_FALSE(GameSettings::Change([](platform::PlayerSettings& s) { s.inputOffsetMs = 12; }));
    EXPECT_EQ(changes, 1);
    EXPECT_DOUBLE_EQ(GameSettings::Current().inputOffsetMs, 12);
    EXPECT_DOUBLE_EQ(rhythm::RhythmSettings::inputOffset, 0.012);
}

TEST_F(GameSettingsTest, ALaneKeyTheGameHasNoKeyForGivesTheDefaultKeys) {
    platform::PlayerSettings kept;
    // One unknown name discards all four keys, including the three good ones; the volume beside
    // them survives.
    kept.laneKeys = {"A", "F12-ish", "K", "L"};
    kept.musicVolume = 0.3f;
    ASSERT_TRUE(platform::SettingsFile(dir_).Save(kept));
    GameSettings::Load(dir_, LaunchSettings{});
    EXPECT_EQ(GameSettings::Current().laneKeys, platform::PlayerSettings{}.laneKeys);
    EXPECT_FLOAT_EQ(GameSettings::Current().musicVolume, 0.3f);  // the rest is kept
}

}  // namespace
