#pragma once
// The settings screen, opened from the title: volumes, the four lane keys (Enter, then the key to
// bind; a key another lane has is swapped, never duplicated), full screen, the audio and input
// offsets, reduced flashing, the interface language (applied at once) and the calibration.
// Up/Down choose a row, Left/Right change it, Enter activates it, Esc goes back; every row and
// its -/+ also take the mouse. Every change is kept in the settings file at once.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Scene;
class SceneObject;
class UIImage;
class UILabel;
}  // namespace engine

class StageManager;

class SettingsScreen : public engine::Component {
public:
    enum Row {
        MasterVolume,
        MusicVolume,
        EffectsVolume,
        Lane1,
        Lane2,
        Lane3,
        Lane4,
        FullScreen,
        AudioOffset,
        InputOffset,
        ReduceFlashing,
        Language,
        Calibrate,
        Back,
        kRows
    };
    static constexpr float kVolumeStep = 0.1f;
    static constexpr double kOffsetStepMs = 5;

    // Builds the screen on the scene's canvas and its entry on the title menu.
    static SettingsScreen& Build(engine::Scene& scene, StageManager& flow);
    // Gives `lane` the key `name`; the lane that had it gets `lane`'s old key.
    static void BindLaneKey(std::array<std::string, 4>& keys, int lane, const std::string& name);

    // Opens the calibration (set by whoever builds it).
    std::function<void()> onCalibrate;
    // The title menu, hidden while the screen is open.
    engine::SceneObject* titleMenu = nullptr;

    void Open();
    void Close();
    bool IsOpen() const;
    int Selected() const { return selected_; }
    void Select(int row);
    // Left (-1) or Right (+1) on the chosen row.
    void Adjust(int direction);
    // Enter or a click on the chosen row.
    void Activate();
    // A lane row waits for the key to bind.
    bool WaitingForKey() const { return bindingLane_ >= 0; }
    // The value the row shows, in the current language.
    std::string ValueText(int row) const;
    // Every text again, in the current language.
    void Refresh();

protected:
    void Update() override;
    void OnEnable() override;

private:
    struct RowView {
        engine::UIImage* plate = nullptr;
        engine::UILabel* name = nullptr;
        engine::UILabel* value = nullptr;
    };
    void HandleKeys();
    void ApplyLanguage(const std::string& code);
    // The title menu's own texts, in the current language.
    void RetextTitle();

    engine::SceneObject* root_ = nullptr;
    engine::UILabel* title_ = nullptr;
    engine::UILabel* help_ = nullptr;
    std::array<RowView, kRows> rows_{};
    int selected_ = 0;
    int bindingLane_ = -1;
    int64_t shownInFrame_ = -1;  // the key that brought the screen back is not for it
};
