#pragma once
// A figure that joins the stage once the score reaches its threshold: its object is switched on
// and its clip and/or sprite fade in over a second. Hidden, it is switched off until shown again.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class ClipPlayer;
class SpriteRenderer;
}  // namespace engine

class Actor : public engine::Component {
public:
    static constexpr float kFadeSeconds = 1;

    // Score at which the actor is shown.
    int needScore = 0;
    // The clip and the sprite on the actor's own object, either or both (found when left empty).
    engine::ClipPlayer* swfController = nullptr;
    engine::SpriteRenderer* spriteRenderer = nullptr;
    // From its appearance until it is hidden.
    bool isShow = false;

    // Fades the actor in and marks it shown.
    void Show();
    // Switches the actor on and shows it when it is hidden and `current_score` >= needScore.
    void CheckAndShow(int current_score);
    // Switches the actor off and marks it hidden.
    void Hide();

protected:
    void Awake() override;

private:
    void FindParts();
    engine::Tween clipFade_, spriteFade_;
};
