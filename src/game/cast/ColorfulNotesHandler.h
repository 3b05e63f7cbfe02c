#pragma once
// Gives every note a colour drawn from a list and counts the hits per colour on small displays.
// Bind OnNoteInit to the rhythm engine's note-created event and OnNoteTriggered to its note-hit
// event. A note is marked with its colour by taking the entry's name. A swipe's arrow (a sprite
// named "Swipe Indicator") keeps its own colour.
#include <vector>

#include "engine/core/Component.h"
#include "game/cast/ColorEntry.h"

namespace engine {
class SceneObject;
}

class ColorfulNotesHandler : public engine::Component {
public:
    static constexpr const char* kSwipeIndicatorName = "Swipe Indicator";

    std::vector<ColorEntry> randomColors;

    // Colours a newly created (or re-used) note with a random entry and names it after the entry.
    void OnNoteInit(engine::SceneObject& note);
    // Counts a hit on the first entry named like the note and shows the count.
    void OnNoteTriggered(engine::SceneObject& note);

protected:
    // Each display shows "-" and its image takes the entry's colour.
    void Start() override;
};
