#pragma once
// Pause during a stage. Esc, or the window losing the focus, freezes the whole world (the song at
// its sample, every wait, sequence and tween) and opens a menu: resume, restart the stage, back to
// the title (arrows and Enter, or the mouse; Esc resumes). Resuming counts 3-2-1 in beats of the
// stage's tempo before the world runs on. Outside a stage nothing opens and nothing is lost.
//
// A restart or a return to the title loads the main scene afresh, so no sequence, tween or sound
// of the abandoned stage can reach into the next one; StartAfterReload then sets the new scene up.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class UIImage;
class UILabel;
}  // namespace engine

class StageManager;

class PauseMenu : public engine::Component {
public:
    enum class State { Running, Menu, CountIn };
    enum Choice { Resume = 0, Restart = 1, Title = 2 };

    // Wiring (Build sets it).
    StageManager* stage = nullptr;
    engine::SceneObject* overlay = nullptr;  // dims the world; holds the menu and the count
    engine::SceneObject* menu = nullptr;
    engine::UILabel* count = nullptr;
    engine::UIImage* selection = nullptr;  // the frame behind the chosen button
    std::array<engine::Button*, 3> buttons{};

    // Builds the overlay on the scene's canvas and the menu's component on the flow's object.
    static PauseMenu& Build(engine::Scene& scene, StageManager& flow);
    // In a freshly loaded main scene: goes on as a restart or a return to the title asked (true),
    // or does nothing (false) when none was asked.
    static bool StartAfterReload(StageManager& flow);

    State GetState() const { return state_; }
    int Selected() const { return selected_; }
    // Seconds of the count-in: three beats of the current stage's tempo.
    double CountInSeconds() const;

    // Freezes the world and opens the menu; nothing outside a stage or when already paused.
    void Pause();
    // Carries out a menu entry.
    void Choose(Choice choice);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void ShowMenu();
    void Select(int index);
    void UpdateCountIn();
    void Reload(bool toTitle);

    State state_ = State::Running;
    int selected_ = Resume;
    double countStartedAt_ = 0;  // host seconds
};
