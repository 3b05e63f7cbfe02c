/*
 * Runs the tap calibration as a small state machine over step_. Update passes input events to Tap
 * while a step is collecting, and the tap that completes the count leads to Finish, which analyses
 * the offsets and moves to the matching result step. Accept then stores the offset and goes on
 * from sound to picture, or from picture to Close. Open, Retry and Accept enter a collecting step
 * through Begin, which drops the old taps, and Show redraws the texts from the current step.
 */
#include "game/calibration/CalibrationScreen.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"
#include "game/settings/GameSettings.h"
#include "game/stage/MainSceneUi.h"
#include "game/stage/ModalPanel.h"
#include "game/stage/StageManager.h"
#include "rhythm/LaneInput.h"

using namespace engine;

namespace {
const Color kWarn{1, 0.45f, 0.35f, 1};

// One beat of the click: 12 ms of a 1.5 kHz tone that dies away, then silence.
AudioClipPtr ClickBeat(double beatSeconds) {
    const int frames = static_cast<int>(beatSeconds * AudioFormat::SAMPLE_RATE);
    // Multiplied before dividing, since 12 / 1000 alone would be 0 in integers.
    const int tone = AudioFormat::SAMPLE_RATE * 12 / 1000;
    // Two samples per frame, both set to the same value below; the zero fill is the silence after
    // the tone.
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2, 0);
    for (int i = 0; i < tone; ++i) {
        const double t = static_cast<double>(i) / AudioFormat::SAMPLE_RATE;
        // The factor falls in a straight line from 1 towards 0, so the tone ends without a jump,
        // and the peak of 20000 stays inside the 16-bit range.
        const double v =
            std::sin(2 * M_PI * 1500 * t) * (1 - static_cast<double>(i) / tone) * 20000;
        samples[static_cast<size_t>(i) * 2] = samples[static_cast<size_t>(i) * 2 + 1] =
            static_cast<int16_t>(v);
    }
    return std::make_shared<AudioClip>("calibration click", std::move(samples));
}

std::string Ms(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%+.0f", v);
    return text;
}
// Replaces the first {0} and the first {1}; a text without a placeholder passes through unchanged.
std::string Fill(std::string text, const std::string& a, const std::string& b = "") {
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, a);
    if (size_t at = text.find("{1}"); at != std::string::npos) text.replace(at, 3, b);
    return text;
}
}  // namespace

// Fills the pointers that the other methods use without a check, so a screen has to come from
// here. The step stays Closed until Open.
CalibrationScreen& CalibrationScreen::Build(Scene& scene) {
    auto& root = ModalPanel::Build(scene, "UiCalibration", {1500, 900});
    auto& screen = root.AddComponent<CalibrationScreen>();
    screen.root_ = &root;
    screen.title_ = &MainSceneUi::Label(root, "Title", "", 64, {0, 370}, {1400, 90});
    screen.title_->SetColor(ModalPanel::kGold);
    screen.help_ = &MainSceneUi::Label(root, "Help", "", 40, {0, 260}, {1400, 120});
    screen.marker_ = &MainSceneUi::Rect(root, "Marker", {0, 40}, {220, 220}, Color::White());
    screen.status_ = &MainSceneUi::Label(root, "Status", "", 48, {0, -170}, {1400, 200});
    screen.keys_ = &MainSceneUi::Label(root, "Keys", "", 32, {0, -370}, {1400, 60});
    screen.click_ = &root.AddComponent<AudioSource>();
    screen.click_->SetClip(ClickBeat(kBeatSeconds));
    // The clip is exactly one beat long, so looping it makes the steady click.
    screen.click_->SetLoop(true);
    return screen;
}

void CalibrationScreen::Open() {
    root_->SetActive(true);
    if (returnTo) returnTo->SetActive(false);
    Begin(Step::Audio);
}

// Offsets accepted earlier stay in the settings: leaving during the visual step keeps the audio
// offset and drops only the unfinished step.
void CalibrationScreen::Close() {
    click_->Stop();
    step_ = Step::Closed;
    root_->SetActive(false);
    if (returnTo) returnTo->SetActive(true);
}

void CalibrationScreen::Begin(Step step) {
    step_ = step;
    // Taps of an earlier attempt or of the other step would otherwise count towards this one's
    // total and mean.
    offsetsMs_.clear();
    click_->Stop();
    // Read at each step's start, so a changed effects volume is picked up by the next step or
    // retry.
    click_->SetVolume(GameSettings::Current().effectsVolume);
    if (step == Step::Audio) click_->Play();
    // The first flash one beat from now, so the player sees the tempo before tapping.
    stepStartedAt_ = Time::UnscaledSeconds() + kBeatSeconds;
    Show();
}

void CalibrationScreen::Retry() {
    if (step_ == Step::Closed) return;
    // A result step maps back to the step that collected its taps, so a retry from VisualResult
    // repeats only the picture part.
    Begin(step_ == Step::Audio || step_ == Step::AudioResult ? Step::Audio : Step::Visual);
}

void CalibrationScreen::Accept() {
    // Ignored while taps are still being collected, when result_ does not yet belong to the
    // current step.
    if (step_ != Step::AudioResult && step_ != Step::VisualResult) return;
    // An uneven result never reaches the settings; accepting it repeats the step instead.
    if (result_.tooUneven) {
        Retry();
        return;
    }
    const double mean = result_.meanMs;
    if (step_ == Step::AudioResult) {
        // Taps late by the sound's delay: the song clock must run behind the device by as much.
        GameSettings::Change([mean](platform::PlayerSettings& s) {
            s.audioOffsetMs =
                std::clamp(-std::round(mean), -platform::PlayerSettings::kOffsetLimitMs,
                           platform::PlayerSettings::kOffsetLimitMs);
        });
        Begin(Step::Visual);
        return;
    }
    // Keeps the mean's sign, unlike the audio offset: a mean of +30 is stored as -30 there and as
    // +30 here, both within the offset limit.
    GameSettings::Change([mean](platform::PlayerSettings& s) {
        s.inputOffsetMs = std::clamp(std::round(mean), -platform::PlayerSettings::kOffsetLimitMs,
                                     platform::PlayerSettings::kOffsetLimitMs);
    });
    Close();
}

bool CalibrationScreen::IsTap(const InputEvent& e) const {
    if (e.type == InputEventType::PointerDown) return true;
    // Key repeats are refused, or holding a key down would fill the count with false taps.
    if (e.type != InputEventType::KeyDown || e.repeat) return false;
    if (e.key == Key::Space) return true;
    // Looked up in the current settings for each key, so rebound lane keys count as taps.
    for (const std::string& name : GameSettings::Current().laneKeys)
        if (rhythm::LaneInput::KeyFromName(name) == e.key) return true;
    return false;
}

void CalibrationScreen::Tap(double hostTime) {
    if (step_ == Step::Audio) {
        // Against the audio clock: where the click was in its beat when the tap came.
        offsetsMs_.push_back(
            CalibrationAnalysis::OffsetFromBeatMs(click_->ElapsedAt(hostTime), kBeatSeconds));
    } else {
        // Measured from the first flash. A tap before it still finds a beat, as the grid extends
        // backwards: 0.48 s early rounds to the beat at -0.5 and gives +20 ms.
        offsetsMs_.push_back(
            CalibrationAnalysis::OffsetFromBeatMs(hostTime - stepStartedAt_, kBeatSeconds));
    }
    if (static_cast<int>(offsetsMs_.size()) >= CalibrationAnalysis::kTaps)
        Finish();
    else
        Show();
}

void CalibrationScreen::Finish() {
    click_->Stop();
    result_ = CalibrationAnalysis::Of(offsetsMs_);
    // Must change before Show, which picks the result text by step.
    step_ = step_ == Step::Audio ? Step::AudioResult : Step::VisualResult;
    Show();
}

void CalibrationScreen::Show() {
    const bool audio = step_ == Step::Audio || step_ == Step::AudioResult;
    title_->SetText(StageManager::T("calibration_title"));
    help_->SetText(StageManager::T(audio ? "calibration_audio_help" : "calibration_visual_help"));
    keys_->SetText(StageManager::T("calibration_keys"));
    marker_->Owner().SetActive(!audio);
    // Clears the warning colour that an uneven result may have left.
    status_->SetColor(Color::White());
    if (step_ == Step::Audio || step_ == Step::Visual) {
        status_->SetText(Fill(StageManager::T("calibration_taps"),
                              std::to_string(offsetsMs_.size()),
                              std::to_string(CalibrationAnalysis::kTaps)));
        return;
    }
    std::string text = Fill(StageManager::T("calibration_result"), Ms(result_.meanMs),
                            std::to_string(static_cast<int>(std::lround(result_.spreadMs))));
    if (result_.tooUneven) {
        status_->SetColor(kWarn);
        text += "\n" + StageManager::T("calibration_uneven");
    } else {
        // Same sign as Accept stores: a mean of +24.6 proposes -25 for the audio and +25 for the
        // input.
        const double proposed = audio ? -std::round(result_.meanMs) : std::round(result_.meanMs);
        text += "\n" + Fill(StageManager::T(audio ? "calibration_propose_audio"
                                                  : "calibration_propose_input"),
                            Ms(proposed));
    }
    status_->SetText(text);
}

void CalibrationScreen::Update() {
    if (step_ == Step::Closed) return;
    if (step_ == Step::Visual) {
        // The marker lights for the first tenth of each beat; silent.
        const double t = Time::UnscaledSeconds() - stepStartedAt_;
        // The position within the beat: t = 1.23 gives 0.23 and stays dark, 1.05 gives 0.05 and
        // lights. Before the first flash t is negative but this is not, hence the separate test of
        // t.
        const double inBeat = t - std::floor(t / kBeatSeconds) * kBeatSeconds;
        marker_->SetColor(t >= 0 && inBeat < kMarkerSeconds ? ModalPanel::kGold
                                                            : Color{0.25f, 0.22f, 0.3f, 1});
    }
    for (const InputEvent& e : Input::EventsThisFrame()) {
        // An event earlier in the same frame may have closed the screen through Accept; the rest
        // must not act on it.
        if (step_ == Step::Closed) return;
        // Escape and Backspace are tested before taps, so they keep their meaning even if bound to
        // a lane.
        if (e.type == InputEventType::KeyDown && e.key == Key::Escape) {
            Close();
            return;
        }
        if (e.type == InputEventType::KeyDown && e.key == Key::Backspace) {
            Retry();
            continue;
        }
        // Extra taps after the last counted one end here; only Return acts on a result.
        if (step_ == Step::AudioResult || step_ == Step::VisualResult) {
            if (e.type == InputEventType::KeyDown && e.key == Key::Return) Accept();
            continue;
        }
        // Passes the event's own time, not the frame's, so the offset does not depend on when the
        // frame runs.
        if (IsTap(e)) Tap(e.time);
    }
}
