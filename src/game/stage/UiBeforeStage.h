#pragma once
// The panel before each song: the stage number and the target score, faded in and out.
#include <functional>

#include "engine/core/Component.h"

namespace engine {
class UILabel;
class UIImage;
}  // namespace engine

class UiBeforeStage : public engine::Component {
public:
    engine::UILabel* tmpStage = nullptr;
    engine::UILabel* tmpNeedScore = nullptr;
    engine::UIImage* bg = nullptr;

    static constexpr float kFadeSeconds = 0.3f;
    static constexpr float kBackgroundAlpha = 0.5f;

    // Shows stage `stage` (counted from 1) with target `score`, fading in from nothing.
    void Show(int stage, int score);
    // Fades out in 0.3 s, then deactivates the panel.
    void Hide();

    // Shared by the game-over panel: texts and background from alpha 0 to shown.
    static void FadeIn(engine::UILabel* stage, engine::UILabel* needScore, engine::UIImage* bg);
    // Fades all three out and calls `then` when the background has gone.
    static void FadeOut(engine::UILabel* stage, engine::UILabel* needScore, engine::UIImage* bg,
                        std::function<void()> then);
};
