/*
 * Halts a running stage, offers resume, restart or title, and counts three beats before play goes
 * on. Update drives the states: Pause leads from Running to Menu, resuming leads to CountIn, and
 * that ends in Running or, when interrupted, in Menu again. The world stays paused throughout Menu
 * and CountIn. Restart and title reload the scene instead; the choice crosses the reload in a
 * static slot, which StartAfterReload empties.
 */
#include "game/pause/PauseMenu.h"

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/WorldPause.h"
#include "engine/input/Button.h"
#include "engine/input/Input.h"
#include "engine/input/WindowFocus.h"
#include "engine/render/RectTransform.h"
#include "engine/render/UIImage.h"
#include "engine/text/TextLabel.h"
#include "engine/text/UILabel.h"
#include "game/stage/MainScene.h"
#include "game/stage/MainSceneUi.h"
#include "game/stage/ModalPanel.h"
#include "game/stage/StageManager.h"
#include "rhythm/Statistics.h"

using namespace engine;

namespace {
struct Reentry {
    bool toTitle = false;
    int stage = 0;
    int score = 0;
};
std::optional<Reentry>& PendingReentry() {
    static std::optional<Reentry> reentry;
    return reentry;
}

constexpr float kButtonY[3] = {90, -50, -190};
constexpr int kCountInBeats = 3;
}  // namespace

PauseMenu& PauseMenu::Build(Scene& scene, StageManager& flow) {
    auto& overlay = ModalPanel::Build(scene, "UiPause", {900, 640});
    auto& menu = MainSceneUi::Panel(overlay, "Menu", {0, 0}, {1920, 1080});
    MainSceneUi::Label(menu, "Title", StageManager::T("pause_title"), 80, {0, 220}, {860, 120})
        .SetColor(ModalPanel::kGold);
    // Larger than a 600 by 110 button, leaving a rim of 20 units at the left and right and 10
    // above and below.
    UIImage& selection =
        MainSceneUi::Rect(menu, "Selection", {0, kButtonY[0]}, {640, 130}, ModalPanel::kGold);
    // The order here, in names and in kButtonY must match Choice, since the click listener and the
    // Return key cast the index straight to it.
    const char* keys[3] = {"pause_resume", "pause_restart", "pause_to_title"};
    const char* names[3] = {"ResumeButton", "RestartButton", "TitleButton"};
    auto& pause = flow.Owner().AddComponent<PauseMenu>();
    for (int i = 0; i < 3; ++i)
        pause.buttons[static_cast<size_t>(i)] = &MainSceneUi::Button(
            menu, names[i], StageManager::T(keys[i]), {0, kButtonY[i]}, {600, 110},
            i == 0 ? ModalPanel::kButton : ModalPanel::kButtonQuiet);
    UILabel& count = MainSceneUi::Label(overlay, "Count", "", 300, {0, 0}, {800, 400});
    count.SetColor(ModalPanel::kGold);
    pause.stage = &flow;
    pause.overlay = &overlay;
    pause.menu = &menu;
    pause.count = &count;
    pause.selection = &selection;
    // The listeners hold a weak reference, so a click that arrives after the component is gone
    // does nothing.
    WeakRef<PauseMenu> self(pause);
    for (int i = 0; i < 3; ++i)
        pause.buttons[static_cast<size_t>(i)]->onClick.AddListener([self, i] {
            if (self) self->Choose(static_cast<Choice>(i));
        });
    return pause;
}

bool PauseMenu::StartAfterReload(StageManager& flow) {
    // Emptied as it is read, so one choice steers one scene load; false means that no menu choice
    // is waiting.
    std::optional<Reentry> reentry = std::exchange(PendingReentry(), std::nullopt);
    if (!reentry) return false;
    flow.InitTitle();
    if (reentry->toTitle) return true;
    flow.uiStartMenu->SetActive(false);
    flow.currentStage = reentry->stage;
    // The stage starts over from the score it began with.
    flow.statsSystem->SetScore(reentry->score);
    if (flow.uiScore) flow.uiScore->SetText(std::to_string(reentry->score));
    flow.StartGame().Forget();
    return true;
}

double PauseMenu::CountInSeconds() const {
    const size_t i = static_cast<size_t>(stage ? stage->currentStage : 0);
    // Without a tempo for the stage, 120 beats a minute is assumed: 3 * 60 / 120 gives a count of
    // 1.5 seconds.
    const int bpm = stage && i < stage->bpm.size() ? stage->bpm[i] : 120;
    return kCountInBeats * 60.0 / bpm;
}

void PauseMenu::Pause() {
    // Also keeps a loss of focus from opening the menu when no stage is running.
    if (state_ != State::Running || !stage || !stage->IsStageRunning()) return;
    WorldPause::Set(true);
    ShowMenu();
}

void PauseMenu::ShowMenu() {
    state_ = State::Menu;
    overlay->SetActive(true);
    // The count-in hides the box, so coming back from it must show it again.
    overlay->FindChild("Box")->SetActive(true);
    menu->SetActive(true);
    count->SetText("");
    Select(Resume);
}

void PauseMenu::Select(int index) {
    // Adding 3 keeps the remainder from going negative: up from 0 gives (-1 + 3) % 3 = 2, down
    // from 2 gives 6 % 3 = 0.
    selected_ = (index + 3) % 3;
    selection->Owner().GetComponent<RectTransform>()->SetAnchoredPosition(
        {0, kButtonY[static_cast<size_t>(selected_)]});
}

void PauseMenu::Choose(Choice choice) {
    if (state_ != State::Menu) return;
    if (choice == Resume) {
        state_ = State::CountIn;
        menu->SetActive(false);
        overlay->FindChild("Box")->SetActive(
            false);  // the count stands over the dimmed stage alone
        countStartedAt_ = Time::UnscaledSeconds();
        // Shows the first number at once; Update would not get to it before its next call.
        UpdateCountIn();
        return;
    }
    Reload(choice == Title);
}

void PauseMenu::Reload(bool toTitle) {
    // The stage's score before this attempt: the score a restart begins with.
    const int score = stage->BeforeStageScore;
    // Stored before the load is requested, for the new scene to pick up.
    PendingReentry() = Reentry{toTitle, stage->currentStage, score};
    // Back to Running with the pause lifted here, so OnDestroy has nothing left to undo.
    state_ = State::Running;
    WorldPause::Set(false);
    SceneManager::LoadScene(MainScene::kName);
}

void PauseMenu::UpdateCountIn() {
    // Counted on the host clock: the world (and so every game clock) stands still until it ends.
    const double beat = CountInSeconds() / kCountInBeats;
    const double elapsed = Time::UnscaledSeconds() - countStartedAt_;
    // The small tolerance keeps a rounding error from stretching the count by another frame.
    if (elapsed >= CountInSeconds() - 1e-9) {
        state_ = State::Running;
        overlay->SetActive(false);
        WorldPause::Set(false);
        return;
    }
    // With beats of 0.5 seconds, 0.6 seconds elapsed gives 3 - floor(1.2) = 2.
    const int left = kCountInBeats - static_cast<int>(std::floor(elapsed / beat + 1e-9));
    count->SetText(std::to_string(left));
}

void PauseMenu::Update() {
    const bool escape = Input::GetKeyDown(Key::Escape);
    // Each case returns, so one press of Esc acts on one state: the press that opens the menu
    // cannot also resume in the same call.
    switch (state_) {
        case State::Running:
            if (escape || WindowFocus::LostThisFrame()) Pause();
            return;
        case State::Menu:
            if (escape)
                Choose(Resume);
            else if (Input::GetKeyDown(Key::Up))
                Select(selected_ - 1);
            else if (Input::GetKeyDown(Key::Down))
                Select(selected_ + 1);
            else if (Input::GetKeyDown(Key::Return))
                Choose(static_cast<Choice>(selected_));
            return;
        case State::CountIn:
            // Esc or a loss of focus during the count stops it: back to the menu.
            if (escape || WindowFocus::LostThisFrame())
                ShowMenu();
            else
                UpdateCountIn();
            return;
    }
}

void PauseMenu::OnDestroy() {
    // A scene torn down under a pause must not leave the next one frozen.
    if (state_ != State::Running) WorldPause::Set(false);
}
