#pragma once
// What the player sees at the judgement line: lanes that light while pressed, a flash where a
// note was hit, and the grade of the latest judgement popping above the line.
#include <array>

#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "rhythm/NoteKinds.h"

namespace engine {
class WorldLabel;
}

namespace rhythm {

class JudgementFeedback : public engine::Component {
public:
    std::array<engine::SpriteRenderer*, kLaneCount> lanes{};
    std::array<engine::SpriteRenderer*, kLaneCount> flashes{};
    engine::WorldLabel* gradeLabel = nullptr;

    // A note in `lane` was judged `grade`: flash the lane (not for a miss) and show the grade.
    void Show(int lane, Grade grade);
    // Lights lane `lane` while it is held.
    void SetLaneHeld(int lane, bool held);
    // Everything back to rest (no flash, no grade, no lit lane).
    void Clear();

protected:
    void Update() override;

private:
    // Writes the current levels into the sprites and the label.
    void Apply();

    std::array<float, kLaneCount> flashLevel_{};
    float gradeLevel_ = 0;
};

}  // namespace rhythm
