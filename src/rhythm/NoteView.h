#pragma once
// The scene object of one note on its way down: a head sprite on the note object, a hold body and
// an end cap for long notes, and for swipes a child arrow named "Swipe Indicator". Pooled: the
// same object shows many notes in turn.
#include "engine/core/Component.h"
#include "engine/render/SpriteRenderer.h"
#include "rhythm/Chart.h"
#include "rhythm/PlayfieldLayout.h"

namespace engine {
class SceneObject;
}

namespace rhythm {

class NoteView : public engine::Component {
public:
    static constexpr const char* kSwipeIndicatorName = "Swipe Indicator";

    enum class Phase { Coming, Holding, Missed };

    // Builds the sprites and children on `object` and adds the view (once per pooled object).
    static NoteView& Create(engine::SceneObject& object);

    // Shows chart note `index`: resets name, colours and children for its type.
    void Show(int index, const ChartNote& note);
    // Moves the sprites for song time `songTime`.
    void Place(double songTime, const PlayfieldLayout& layout);

    void SetPhase(Phase phase);
    Phase GetPhase() const { return phase_; }
    int NoteIndex() const { return index_; }
    const ChartNote& Note() const { return note_; }
    // False once a missed note has scrolled off the bottom.
    bool OnScreen(double songTime, const PlayfieldLayout& layout) const;

private:
    engine::SpriteRenderer* head_ = nullptr;
    engine::SpriteRenderer* body_ = nullptr;
    engine::SpriteRenderer* cap_ = nullptr;
    engine::SceneObject* arrow_ = nullptr;
    int index_ = -1;
    ChartNote note_;
    Phase phase_ = Phase::Coming;
};

}  // namespace rhythm
