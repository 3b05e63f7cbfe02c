#pragma once
// Calibration, in two steps. First a steady click (120 beats a minute) that the player taps along
// with 16 times (Space, a lane key or the mouse): each tap is measured against the audio clock, so
// the mean says how late the sound reaches the player, and proposes the audio offset. Then a
// marker that flashes on the beat without a sound: the mean says how late the picture is, and
// proposes the input offset. Each result shows its spread and warns when the taps were too uneven
// to trust; Enter keeps it in the settings, Backspace starts the step again, Esc goes back.
#include <vector>

#include "engine/core/Component.h"
#include "game/calibration/CalibrationAnalysis.h"

namespace engine {
class AudioSource;
class Scene;
class SceneObject;
class UIImage;
class UILabel;
struct InputEvent;
}  // namespace engine

class CalibrationScreen : public engine::Component {
public:
    enum class Step { Closed, Audio, AudioResult, Visual, VisualResult };
    static constexpr double kBeatSeconds = 0.5;
    static constexpr double kMarkerSeconds = 0.1;

    // Builds the screen on the scene's canvas.
    static CalibrationScreen& Build(engine::Scene& scene);

    // Shown again when the screen closes.
    engine::SceneObject* returnTo = nullptr;

    // Starts with the audio step.
    void Open();
    void Close();
    Step GetStep() const { return step_; }
    // The result of the step just finished (AudioResult, VisualResult).
    const CalibrationAnalysis& Result() const { return result_; }
    // Keeps the result shown (if it can be trusted) and goes on.
    void Accept();
    // Starts the current step again.
    void Retry();
    // Host seconds of the visual step's first flash (its beats follow every kBeatSeconds).
    double FirstFlashAt() const { return stepStartedAt_; }

protected:
    void Update() override;

private:
    void Begin(Step step);
    void Tap(double hostTime);
    void Finish();
    void Show();
    bool IsTap(const engine::InputEvent& e) const;

    engine::SceneObject* root_ = nullptr;
    engine::UILabel* title_ = nullptr;
    engine::UILabel* help_ = nullptr;
    engine::UILabel* status_ = nullptr;
    engine::UILabel* keys_ = nullptr;
    engine::UIImage* marker_ = nullptr;
    engine::AudioSource* click_ = nullptr;
    Step step_ = Step::Closed;
    double stepStartedAt_ = 0;  // host seconds: the visual step's first beat
    std::vector<double> offsetsMs_;
    CalibrationAnalysis result_;
};
