#pragma once
// Note objects under one parent, re-used: a note that left the playfield is deactivated and shows
// a later note next time.
#include <vector>

#include "engine/core/SceneObject.h"
#include "rhythm/NoteView.h"

namespace rhythm {

class NotePool {
public:
    // Notes become children of `parent`.
    explicit NotePool(engine::SceneObject& parent) : parent_(&parent) {}

    // An active note object, re-used when one is free.
    NoteView& Acquire();
    // Deactivates `view`'s object so a later Acquire takes it again.
    void Release(NoteView& view);
    // Releases every note.
    void ReleaseAll();

    // Note objects made so far (in use or free).
    size_t Size() const { return views_.size(); }
    size_t InUse() const { return views_.size() - free_.size(); }

private:
    engine::SceneObject* parent_;
    std::vector<NoteView*> views_;
    std::vector<NoteView*> free_;
};

}  // namespace rhythm
