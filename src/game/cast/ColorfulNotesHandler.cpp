/*
 * Paints each new note with a random entry and stores the choice in the note's name, which is how
 * a later hit finds its entry again. No other link between note and colour is kept, so renaming a
 * note in between loses its count.
 */
#include "game/cast/ColorfulNotesHandler.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/text/UILabel.h"

void ColorfulNotesHandler::Start() {
    for (ColorEntry& entry : randomColors) {
        if (!entry.uiDisplay) continue;
        entry.label = entry.uiDisplay->GetComponentInChildren<engine::UILabel>();
        if (entry.label) entry.label->SetText("-");
        if (auto* image = entry.uiDisplay->GetComponentInChildren<engine::UIImage>())
            image->SetColor(entry.color);
    }
}

void ColorfulNotesHandler::OnNoteInit(engine::SceneObject& note) {
    if (randomColors.empty()) return;
    // The upper bound is exclusive: four entries give indices 0 to 3.
    const ColorEntry& entry =
        randomColors[engine::Random::Range(0, static_cast<int>(randomColors.size()))];
    // Inactive parts too: a hold body shown later keeps the note's colour.
    for (engine::SpriteRenderer* sprite :
         note.GetComponentsInChildren<engine::SpriteRenderer>(true))
        if (sprite->Owner().Name() != kSwipeIndicatorName) sprite->SetColor(entry.color);
    note.SetName(entry.name);
}

void ColorfulNotesHandler::OnNoteTriggered(engine::SceneObject& note) {
    // A note whose name matches no entry is not counted.
    for (ColorEntry& entry : randomColors) {
        if (entry.name != note.Name()) continue;
        entry.count += 1;
        // The count goes up even without a label; just the display is skipped.
        if (entry.label)
            entry.label->SetText(std::to_string(static_cast<long long>(std::lround(entry.count))));
        return;
    }
}
