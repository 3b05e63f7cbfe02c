#pragma once
// Builds the rhythm playfield under a parent: four lanes, the judgement line, the note layer,
// hit flashes and grade text, the combo counter and the score display, and on the root the song
// player and the statistics.
#include "engine/core/SceneObject.h"
#include "rhythm/PlayfieldLayout.h"

namespace rhythm {

class SongPlayer;
class Statistics;
class ComboDisplay;

struct Playfield {
    engine::SceneObject* root = nullptr;
    SongPlayer* player = nullptr;
    Statistics* statistics = nullptr;
    ComboDisplay* combo = nullptr;

    // Makes the playfield as a child of `parent` (a root object of the active scene when null).
    static Playfield Build(engine::SceneObject* parent = nullptr,
                           const PlayfieldLayout& layout = {});
};

}  // namespace rhythm
