// The settings, calibration and pause screens drawn headless in the three languages, written as
// PNG files under the build folder (comfort-screens/) for a person to look at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "engine/input/Input.h"
#include "engine/l10n/LocalizationTable.h"
#include "game/calibration/CalibrationScreen.h"
#include "game/pause/PauseMenu.h"
#include "game/settings/GameSettings.h"
#include "game/settings/SettingsScreen.h"
#include "game/stage/MainScene.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTestHooks.h"
#include "game/startup/LangManager.h"
#include "platform/ScreenCapture.h"
#include "platform/headless/OffscreenHost.h"
#include "platform/services/ClipFileLoader.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/SongPlayer.h"

namespace {
namespace fs = std::filesystem;
using engine::Key;

// Runs once per language. Language, settings, hooks and texts are global, so SetUp puts them in
// place before the test builds its scene and TearDown clears them again.
class ComfortScreensShotTest : public ::testing::TestWithParam<Lang> {
protected:
    void SetUp() override {
        platform::ClipFileLoader::Install();
        LoadGameTerms();
        LangManager::ResetForTests();
        LangManager::ChangeLang(GetParam());
        rhythm::RhythmSettings::Reset();
        // Comes after Reset, which would otherwise undo it.
        rhythm::RhythmSettings::autoplayHitRate = 1.0;
        GameSettings::Reset();
        StageManager::OverrideDefaultHooks(ChartOnlyHooks());
        dir_ = fs::path(LUMIVALE_BINARY_DIR) / "comfort-screens";
        fs::create_directories(dir_);
    }
    // Later tests in the same process must not inherit the chart-only hooks or the loaded texts.
    void TearDown() override {
        StageManager::OverrideDefaultHooks(std::nullopt);
        engine::LocalizationTable::Main() = engine::LocalizationTable();
        LangManager::ResetForTests();
        GameSettings::Reset();
        rhythm::RhythmSettings::Reset();
    }
    // The language in the name keeps the runs from overwriting one another's pictures in the
    // shared folder. A failed capture is noted without ending the test, so the remaining screens
    // are still drawn.
    void Shoot(const std::string& what) {
        const std::string name = what + "-" + LangName(GetParam()) + ".png";
        EXPECT_TRUE(platform::ScreenCapture::CaptureToFile((dir_ / name).string())) << name;
    }
    fs::path dir_;
};

// One walk through the game that takes six pictures; each part starts from the screen the part
// before left open, so the order matters.
TEST_P(ComfortScreensShotTest, SettingsCalibrationAndPauseAreDrawn) {
    platform::HostOptions options = platform::HostOptions::Headless(960, 540);
    options.headlessStep = 1.0 / 20;  // pictures, not timing: fewer frames
    platform::headless::OffscreenHost runner(options);
    // Queues both press and release before stepping. They lie 0.01 s apart, well within the 0.05 s
    // frame, so the key is not left held.
    auto press = [&](Key key) {
        const double now = runner.Host().Now();
        engine::Input::Enqueue(
            engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, now, key));
        engine::Input::Enqueue(
            engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp, now + 0.01, key));
        runner.StepFrame();
    };
    MainScene::Register();
    engine::SceneManager::LoadSceneNow(MainScene::kName);
    engine::SceneObject* canvas = engine::SceneManager::ActiveScene().FindRoot("Canvas");
    auto* m =
        engine::SceneManager::ActiveScene().FindRoot("StageManager")->GetComponent<StageManager>();
    runner.StepFrame();
    m->SkipOpeing();
    // Twenty frames of 1/20 s give the title one second to settle.
    for (int i = 0; i < 20; ++i) runner.StepFrame();
    Shoot("title");

    auto* settings = canvas->FindChild("UiSettings")->GetComponent<SettingsScreen>();
    m->uiStartMenu->FindChild("SettingsButton")->GetComponent<engine::Button>()->Press();
    runner.StepFrame();
    for (int i = 0; i < 4; ++i) press(Key::Down);
    press(Key::Return);  // lane 2 waits for its key
    runner.StepFrame();
    Shoot("settings");
    press(Key::Escape);

    settings->Select(SettingsScreen::Calibrate);
    settings->Activate();
    runner.StepFrame();
    auto* calibration = canvas->FindChild("UiCalibration")->GetComponent<CalibrationScreen>();
    // Taps about 30 ms after each click, on the audio clock.
    auto* click = calibration->Owner().GetComponent<engine::AudioSource>();
    // The host time at which the click track began: at 10.0 with 0.4 s played, it is 9.6. The taps
    // are placed from here, so they keep to the sound and not to the frames.
    const double zero = runner.Host().Now() - click->ElapsedAt(runner.Host().Now());
    // Uneven like a real hand, yet nearly cancelling out: the four add up to 0.002 s, so the taps
    // lie 22 to 42 ms after their clicks and 30.5 ms on average.
    const double noise[4] = {0.012, -0.008, 0.004, -0.006};
    for (int k = 0; k < 16; ++k) {
        // k + 1 puts the first tap at the beat one interval after the start and the last at the
        // sixteenth.
        const double at = zero + (k + 1) * CalibrationScreen::kBeatSeconds + 0.03 + noise[k % 4];
        // All taps are queued ahead with the times they are meant to have, so their precision does
        // not depend on the coarse frame step.
        engine::Input::Enqueue(
            engine::InputEvent::KeyEvent(engine::InputEventType::KeyDown, at, Key::Space));
        engine::Input::Enqueue(
            engine::InputEvent::KeyEvent(engine::InputEventType::KeyUp, at + 0.05, Key::Space));
    }
    // Eighteen beats reach past the last tap, which comes shortly after the sixteenth, and leave
    // time for the result to appear.
    runner.Host().AdvanceSeconds(CalibrationScreen::kBeatSeconds * 18);
    runner.StepFrame();
    EXPECT_EQ(calibration->GetStep(), CalibrationScreen::Step::AudioResult);
    Shoot("calibration-result");
    press(Key::Return);
    // The marker lit: just after its third flash.
    runner.Host().AdvanceSeconds(calibration->FirstFlashAt() + 2 * CalibrationScreen::kBeatSeconds +
                                 0.02 - runner.Host().Now());
    runner.StepFrame();
    Shoot("calibration-marker");
    press(Key::Escape);
    EXPECT_EQ(calibration->GetStep(), CalibrationScreen::Step::Closed);
    press(Key::Escape);

    // Stages count from zero, so 2 is stage 3. It is set before the start button is pressed.
    m->currentStage = 2;
    m->uiStartMenu->GetComponentInChildren<engine::Button>()->Press();
    while (!m->songManager->IsPlaying()) runner.StepFrame();
    // Lets the stage run on for 12 s, so the pause menu is drawn over a song under way.
    runner.Host().AdvanceSeconds(12);
    press(Key::Escape);
    runner.StepFrame();
    Shoot("pause");
    press(Key::Return);
    // A short wait after resuming, to catch the count-in before the game runs on.
    runner.Host().AdvanceSeconds(0.5);
    Shoot("pause-count-in");
}

// The last argument names each run by its language, the same text that ends the picture names.
// GoogleTest needs these names to be distinct and free of spaces and dashes.
INSTANTIATE_TEST_SUITE_P(Languages, ComfortScreensShotTest,
                         ::testing::Values(Lang::Japanese, Lang::English, Lang::TraditionalChinese),
                         [](const auto& language) { return LangName(language.param); });

}  // namespace
