/*
 * Recycles note objects, last released first: views_ keeps each one made and free_ the idle ones.
 */
#include "rhythm/NotePool.h"

#include <algorithm>

namespace rhythm {

NoteView& NotePool::Acquire() {
    if (!free_.empty()) {
        NoteView* view = free_.back();
        free_.pop_back();
        view->Owner().SetActive(true);
        return *view;
    }
    auto& object = engine::SceneObject::Create("Note", parent_);
    NoteView& view = NoteView::Create(object);
    views_.push_back(&view);
    return view;
}

void NotePool::Release(NoteView& view) {
    // A view listed twice in free_ would be handed out to two notes at once. ReleaseAll also
    // relies on this check, since it passes idle views too.
    if (std::find(free_.begin(), free_.end(), &view) != free_.end()) return;
    view.Owner().SetActive(false);
    free_.push_back(&view);
}

void NotePool::ReleaseAll() {
    for (NoteView* view : views_) Release(*view);
}

}  // namespace rhythm
