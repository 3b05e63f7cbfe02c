#pragma once
// The combo counter under the playfield: shown from a combo of 2, with a small pop on each step;
// hidden by a break or by Reset.
#include "engine/core/Component.h"

namespace engine {
class WorldLabel;
}

namespace rhythm {

class ComboDisplay : public engine::Component {
public:
    // The label this display writes; found on the same object when not set.
    engine::WorldLabel* label = nullptr;

    // Shows `combo` (hides for 0 and 1).
    void Show(int combo);
    // Hides the counter.
    void Reset();
    bool Visible() const { return visible_; }
    int Shown() const { return shown_; }

protected:
    void Awake() override;
    void Update() override;

private:
    void SetVisible(bool visible);

    bool visible_ = false;
    int shown_ = 0;
    float pop_ = 0;
};

}  // namespace rhythm
