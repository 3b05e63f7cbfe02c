// "Reduce flashing" measured on the real main scene's pixels: stage 3 (the disco flashes from 4.5 s
// into the song, the cave's burst of light after the check at 65 s) drawn headless, frame by frame,
// and the mean brightness of each frame compared with the frame before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Button.h"
#include "game/settings/GameSettings.h"
#include "game/stage/MainScene.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTestHooks.h"
#include "game/startup/LangManager.h"
#include "game/startup/LaunchSettings.h"
#include "platform/ScreenCapture.h"
#include "platform/headless/OffscreenHost.h"
#include "platform/services/ClipFileLoader.h"
#include "rhythm/RhythmSettings.h"
#include "rhythm/SongPlayer.h"

namespace {

// Mean brightness (Rec. 709 luma, 0..255) of the last drawn frame.
double MeanLuma() {
    platform::RgbImage image = platform::ScreenCapture::Capture();
    double sum = 0;
    for (size_t i = 0; i + 2 < image.pixels.size(); i += 3)
        sum +=
            0.2126 * image.pixels[i] + 0.7152 * image.pixels[i + 1] + 0.0722 * image.pixels[i + 2];
    return image.Empty() ? 0 : sum / (static_cast<double>(image.width) * image.height);
}

struct Brightness {
    double largestStep = 0;  // the largest frame-to-frame change of the mean
    int bigSteps = 0;        // changes above the threshold
};

// The largest change from one frame to the next in stage 3, from the song's start to 8 s past the
// check (the burst of light included).
Brightness MeasureStage3(bool reduceFlashing, double threshold) {
    platform::HostOptions options = platform::HostOptions::Headless(480, 270);
    platform::headless::OffscreenHost runner(options);
    platform::ClipFileLoader::Install();
    LangManager::ResetForTests();
    rhythm::RhythmSettings::Reset();
    rhythm::RhythmSettings::autoplayHitRate = 1.0;
    GameSettings::Reset();
    GameSettings::Change(
        [reduceFlashing](platform::PlayerSettings& s) { s.reduceFlashing = reduceFlashing; });
    StageManager::OverrideDefaultHooks(ChartOnlyHooks());
    MainScene::Register();
    engine::SceneManager::LoadSceneNow(MainScene::kName);
    auto* m =
        engine::SceneManager::ActiveScene().FindRoot("StageManager")->GetComponent<StageManager>();
    runner.StepFrame();
    m->SkipOpeing();
    runner.StepFrame();
    m->currentStage = 2;
    m->needScore = {0, 0, 5000};  // the check passes and the cave opens in its burst of light
    m->uiStartMenu->GetComponentInChildren<engine::Button>()->Press();
    while (!m->songManager->IsPlaying()) runner.StepFrame();
    Brightness result;
    double last = MeanLuma();
    while (m->songManager->SongTime() < 65 + 8) {
        runner.StepFrame();
        const double now = MeanLuma();
        const double step = std::abs(now - last);
        result.largestStep = std::max(result.largestStep, step);
        if (step > threshold) ++result.bigSteps;
        last = now;
    }
    StageManager::OverrideDefaultHooks(std::nullopt);
    GameSettings::Reset();
    rhythm::RhythmSettings::Reset();
    return result;
}

// The threshold: the mean brightness of the whole screen may change by at most 3 (of 255) from
// one frame to the next, at 60 frames a second: no faster than a fade from black to white taking
// 1.4 s. The disco's flashes are small on the screen, so their steps of the mean are small too
// (3 to 16 of 255 as designed, a few times a second); measured reduced, the largest step is 2.3.
constexpr double kFlashStep = 3.0;

TEST(ReducedFlashingTest, StageThreeFlashesAsDesignedAndStaysBelowTheThresholdWhenReduced) {
    const Brightness designed = MeasureStage3(false, kFlashStep);
    const Brightness reduced = MeasureStage3(true, kFlashStep);
    std::printf(
        "stage 3 largest frame-to-frame change of mean luma: designed %.2f (%d over %.2f), reduced "
        "%.2f (%d over)\n",
        designed.largestStep, designed.bigSteps, kFlashStep, reduced.largestStep, reduced.bigSteps);
    EXPECT_GT(designed.bigSteps, 20) << "the disco flashes as designed with the option off";
    EXPECT_GT(designed.largestStep, 10);
    EXPECT_LE(reduced.largestStep, kFlashStep);
}

}  // namespace
