#pragma once
// The game-over panel, which is also the all-clear result: a headline, the target that was
// missed, and the continue, title and share controls. Without the continue control the title
// control takes the share control's column.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class Button;
class UILabel;
class UIImage;
}  // namespace engine

class HouseAdButton;

class UiGameOver : public engine::Component {
public:
    engine::UILabel* tmpStage = nullptr;
    engine::UILabel* tmpNeedScore = nullptr;
    engine::UIImage* bg = nullptr;
    engine::Button* ContinueButton = nullptr;
    engine::Button* TitleButton = nullptr;
    engine::Button* ShareButton = nullptr;
    HouseAdButton* SelfAd = nullptr;  // none until the house ads plug one in

    // Shows the panel with the missed target `score`; continue is offered only if asked. The
    // headline is the scene's own again (an all clear before may have overwritten it).
    void Show(int score, bool enable_continue);
    // Texts and background at their shown alphas at once (the all-clear result, no fades).
    void ShowAtOnce();
    // Lays the controls out with or without the continue control.
    void RefreshContinueButton(bool enable_continue);
    // Fades out in 0.3 s, deactivates the panel, then refreshes the house-ad button.
    void Hide();

protected:
    void Awake() override;

private:
    engine::Vector3 ContinueButtonPosition;
    engine::Vector3 TitleButtonPosition;
    std::string headline_;  // the scene's headline, put back by Show after an all clear
};
