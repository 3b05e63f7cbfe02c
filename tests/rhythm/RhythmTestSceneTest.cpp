/*
 * Runs the rhythm test scene on a headless host at 60 steps per second and checks what it reports.
 * The scene is registered with a stage and a callback for its text lines, then loaded, and the
 * host is advanced until the song is over. The tests compare those lines for full play, partial
 * play and a song that cannot be found, and check that Escape requests a quit. A last test covers
 * the parsing of the static settings that the scene tests also use.
 */
#include "rhythm/RhythmTestScene.h"

#include <gtest/gtest.h>

#include "PlayfieldFixture.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/SceneManager.h"
#include "engine/input/ScriptedInput.h"
#include "rhythm/SongLibrary.h"

namespace rhythm {
namespace {

class RhythmTestSceneTest : public ::testing::Test {
protected:
    // The host goes first, while input and audio are still there, and the static settings are put
    // back so that a hit rate set by one test does not reach the next.
    void TearDown() override {
        host.reset();
        engine::Input::Uninstall();
        engine::AudioSystem::Reset();
        RhythmSettings::Reset();
    }
    // Plays the scene from registration to its end in one call, so a test has to change settings
    // or the environment beforehand. The host and input must exist before the scene loads.
    std::vector<std::string> RunScene(int stage) {
        host = std::make_unique<engine::HeadlessHost>(1.0 / 60);
        engine::Input::Install();
        std::vector<std::string> lines;
        RhythmTestScene::Register(stage, [&](const std::string& line) { lines.push_back(line); });
        engine::SceneManager::LoadSceneNow(RhythmTestScene::kName);
        host->AdvanceSeconds(RhythmTestScene::SecondsNeeded(stage));
        return lines;
    }
    std::unique_ptr<engine::HeadlessHost> host;
};

TEST_F(RhythmTestSceneTest, PlaysTheSongAndPrintsOneResultLineAtItsEnd) {
    RhythmSettings::autoplayHitRate = 1.0;
    const auto lines = RunScene(1);
    const Chart chart = testing::StageChart(1);
    const int n = chart.JudgementCount();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "rhythm-test: stage 1 notes " + std::to_string(chart.notes.size()) +
                            " score " + std::to_string(chart.MaxScore()) + " best combo " +
                            std::to_string(n) + " judgements: perfect " + std::to_string(n) +
                            " great 0 good 0 bad 0 miss 0");
}

TEST_F(RhythmTestSceneTest, EscQuitsTheRun) {
    host = std::make_unique<engine::HeadlessHost>(1.0 / 60);
    engine::Input::Install();
    RhythmTestScene::Register(1, [](const std::string&) {});
    engine::SceneManager::LoadSceneNow(RhythmTestScene::kName);
    host->AdvanceSeconds(0.5);
    // Checked before the key is sent, so the later true can only come from Escape.
    EXPECT_FALSE(engine::FrameLoop::QuitRequested());
    engine::ScriptedInput::KeyPress(host->Now() + 0.01, engine::Key::Escape);
    host->AdvanceSeconds(0.1);
    EXPECT_TRUE(engine::FrameLoop::QuitRequested());
}

TEST_F(RhythmTestSceneTest, PartialAutoplayMissesTheRest) {
    RhythmSettings::autoplayHitRate = 0.5;
    const auto lines = RunScene(2);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("rhythm-test: stage 2 notes "), 0u);
    EXPECT_EQ(lines[0].find(" miss 0"), std::string::npos);
}

TEST_F(RhythmTestSceneTest, AMissingSongIsReportedNotCrashed) {
    setenv("LUMIVALE_SONG_DIR", "/nonexistent", 1);
    const auto lines = RunScene(1);
    // Unset before the assertions, because a failing ASSERT leaves the test at once and later
    // tests would then look in the wrong directory.
    unsetenv("LUMIVALE_SONG_DIR");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].find("rhythm-test: error: "), 0u);
}

TEST(RhythmSettings, ParsesAutoplayAndLaneKeys) {
    double acc = -1;
    EXPECT_TRUE(RhythmSettings::ParseAutoplay("", acc));
    EXPECT_EQ(acc, 1.0);
    EXPECT_TRUE(RhythmSettings::ParseAutoplay("0.85", acc));
    EXPECT_DOUBLE_EQ(acc, 0.85);
    // Out of range on either side, not a number, trailing text, and "nan", which number parsers
    // accept and which makes range comparisons false.
    for (const char* bad : {"1.5", "-0.1", "abc", "0.5x", "nan"})
        EXPECT_FALSE(RhythmSettings::ParseAutoplay(bad, acc)) << bad;
    EXPECT_TRUE(RhythmSettings::ParseLaneKeys("A,S,K,L"));
    EXPECT_EQ(RhythmSettings::laneKeys[3], "L");
    // Three keys, five keys, a key used twice and an empty entry: four distinct, named keys are
    // required.
    for (const char* bad : {"A,S,K", "A,S,K,L,M", "A,A,K,L", "A,,K,L"})
        EXPECT_FALSE(RhythmSettings::ParseLaneKeys(bad)) << bad;
    EXPECT_EQ(RhythmSettings::laneKeys[3], "L");
    // This test does not use the fixture, so no TearDown restores the keys it has set.
    RhythmSettings::Reset();
}

}  // namespace
}  // namespace rhythm
