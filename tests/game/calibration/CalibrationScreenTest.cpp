/*
 * Walks the calibration screen through its audio and visual steps as a player would, from the
 * settings entry to the saved offsets. Taps are queued as key events with their own times, and
 * advancing the host then plays them until the step shows its result. Return accepts a result or,
 * if the taps were too uneven, starts the step again; Escape leaves for the settings.
 */
#include "game/calibration/CalibrationScreen.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "game/settings/ComfortsFixture.h"
#include "game/settings/SettingsScreen.h"

using namespace engine;

namespace {
class CalibrationScreenTest : public ComfortsFixture {
protected:
    void SetUp() override {
        ComfortsFixture::SetUp();
        auto* settings = canvas_->FindChild("UiSettings")->GetComponent<SettingsScreen>();
        screen_ = canvas_->FindChild("UiCalibration")->GetComponent<CalibrationScreen>();
        settings->Open();
        // The screen is entered through the settings entry, not opened directly, because a later
        // test checks that leaving it leads back there.
        settings->Select(SettingsScreen::Calibrate);
        settings->Activate();
        host.StepFrame();  // the click's first frame is played
    }
    void Key(engine::Key key, double at) {
        // The event carries its own time, so a tap can lie between two frames. Events are queued
        // ahead, before the host clock is advanced over them.
        Input::Enqueue(InputEvent::KeyEvent(InputEventType::KeyDown, at, key));
        Input::Enqueue(InputEvent::KeyEvent(InputEventType::KeyUp, at + 0.05, key));
    }
    // Sixteen taps, the k-th `offsetsMs[k]` after beat k + 1 of a beat grid from `zero`.
    void TapAlong(double zero, const std::vector<double>& offsetsMs) {
        // The first tap belongs to the beat one interval after zero, so an offset of 45 puts it at
        // zero + kBeatSeconds + 0.045. Even taps use F and odd ones Space, so both keys are
        // covered.
        for (size_t k = 0; k < offsetsMs.size(); ++k)
            Key(k % 2 ? engine::Key::Space : engine::Key::F,
                zero + static_cast<double>(k + 1) * CalibrationScreen::kBeatSeconds +
                    offsetsMs[k] / 1000);
        // Sixteen taps advance the clock by 18 beats, which takes it past the last tap and on to
        // the result.
        host.AdvanceSeconds(CalibrationScreen::kBeatSeconds *
                            static_cast<double>(offsetsMs.size() + 2));
    }
    // Host time of the click's first sample.
    double ClickZero() {
        auto* click = screen_->Owner().GetComponent<AudioSource>();
        // Taking the time already played from the present host time gives the moment the click
        // began.
        return host.Now() - click->ElapsedAt(host.Now());
    }

    CalibrationScreen* screen_ = nullptr;
};

TEST_F(CalibrationScreenTest, TapsAgainstTheClickAndTheMarkerGiveBothOffsets) {
    ASSERT_EQ(screen_->GetStep(), CalibrationScreen::Step::Audio);
    // Thirty milliseconds late on the audio clock, with noise of up to 15 ms and two wild taps.
    TapAlong(ClickZero(), {45, 15, 40, 20, 35, 25, 30, 230, 42, 18, 33, 27, -160, 38, 22, 30});
    ASSERT_EQ(screen_->GetStep(), CalibrationScreen::Step::AudioResult);
    EXPECT_NEAR(screen_->Result().meanMs, 30, 2);
    // The two dropped taps are 230 and -160; the other fourteen sum to 420, a mean of exactly 30.
    EXPECT_EQ(screen_->Result().discarded, 2);
    EXPECT_FALSE(screen_->Result().tooUneven);
    PressKey(engine::Key::Return);
    // The sign turns over here: taps 30 ms late against the click are stored as an audio offset of
    // -30.
    EXPECT_DOUBLE_EQ(GameSettings::Current().audioOffsetMs, -30);

    ASSERT_EQ(screen_->GetStep(), CalibrationScreen::Step::Visual);
    // TapAlong puts its first tap one beat after zero, so zero is set one beat before the first
    // flash and the tap lands 30 ms after that flash.
    TapAlong(screen_->FirstFlashAt() - CalibrationScreen::kBeatSeconds,
             std::vector<double>(16, 30));
    ASSERT_EQ(screen_->GetStep(), CalibrationScreen::Step::VisualResult);
    EXPECT_NEAR(screen_->Result().meanMs, 30, 2);
    PressKey(engine::Key::Return);
    EXPECT_EQ(screen_->GetStep(), CalibrationScreen::Step::Closed);
    const platform::PlayerSettings saved = Saved();
    EXPECT_DOUBLE_EQ(saved.audioOffsetMs, -30);
    // Unlike the audio offset, the visual result is saved with the sign it was measured with.
    EXPECT_DOUBLE_EQ(saved.inputOffsetMs, 30);
}

TEST_F(CalibrationScreenTest, UnevenTapsWarnAndKeepNothing) {
    TapAlong(ClickZero(),
             {30, 150, -90, 10, 120, -60, 70, -120, 5, 100, -30, 180, -140, 60, 0, -100});
    ASSERT_EQ(screen_->GetStep(), CalibrationScreen::Step::AudioResult);
    EXPECT_TRUE(screen_->Result().tooUneven);
    PressKey(engine::Key::Return);  // no trust, no offset: the step starts again
    EXPECT_EQ(screen_->GetStep(), CalibrationScreen::Step::Audio);
    EXPECT_DOUBLE_EQ(GameSettings::Current().audioOffsetMs, 0);
    PressKey(engine::Key::Escape);
    EXPECT_EQ(screen_->GetStep(), CalibrationScreen::Step::Closed);
    auto* settings = screen_->returnTo->GetComponent<SettingsScreen>();
    EXPECT_TRUE(settings->IsOpen()) << "back to the settings, not past them to the title";
}

}  // namespace
