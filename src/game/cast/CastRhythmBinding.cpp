/*
 * Turns the events of the player and the statistics into calls on the cast; one call sets up all
 * the listeners. Each listener holds weak references and tests them before use, so an event that
 * comes after a dancer, the actors or the colour handler has gone simply passes it by.
 */
#include "game/cast/CastRhythmBinding.h"

#include "game/cast/ActorManager.h"
#include "game/cast/ColorfulNotesHandler.h"
#include "game/cast/Dancer.h"
#include "rhythm/SongPlayer.h"
#include "rhythm/Statistics.h"

void BindCastToRhythm(const StageSet& set, const rhythm::Playfield& field,
                      ColorfulNotesHandler* colours) {
    // Each listener captures its own copy of this list, so the set passed in may go after the
    // call.
    std::vector<engine::WeakRef<Dancer>> dancers(set.dancers.begin(), set.dancers.end());
    field.player->onNoteHit.AddListener([dancers](engine::SceneObject&, rhythm::Grade) {
        for (auto& d : dancers)
            if (d) d->ActionSuccess();
    });
    field.player->onNoteMissed.AddListener([dancers](engine::SceneObject&) {
        for (auto& d : dancers)
            if (d) d->ActionFail();
    });
    engine::WeakRef<ActorManager> actors(set.actorManager);
    field.statistics->onScoreChanged.AddListener([actors](const std::string& score) {
        if (actors) actors->OnChangeScore(score);
    });
    // Without a colour handler the dancers and actors are already bound; just the note colouring
    // is left out.
    if (!colours) return;
    engine::WeakRef<ColorfulNotesHandler> handler(colours);
    field.player->onNoteCreated.AddListener([handler](engine::SceneObject& note) {
        if (handler) handler->OnNoteInit(note);
    });
    field.player->onNoteHit.AddListener([handler](engine::SceneObject& note, rhythm::Grade) {
        if (handler) handler->OnNoteTriggered(note);
    });
}
