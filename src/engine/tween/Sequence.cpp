/*
 * Builds a sequence's timeline: the public methods work out a position, then AddTween or
 * AddCallback stores the item in sorted order through Place. The sequence's duration doubles as
 * the append position, so whatever lengthens the timeline also moves the next Append. The start of
 * the last added tween is kept apart for Join. Edits are refused by Editable once the sequence is
 * dead or has started.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/tween/TweenAccess.h"

namespace engine {
namespace {
using detail::SequenceItem;
using detail::TweenHot;
using detail::TweenPool;

TweenPool& Pool() {
    return TweenPool::Instance();
}

// The sequence's slot while it can still be built, else nullptr (with a log line).
TweenHot* Editable(const Sequence& s) {
    TweenHot* h = TweenAccess::Live(s);
    if (!h || h->kind != detail::TweenKind::Sequence) return nullptr;
    if (h->flags & detail::kStarted) {
        Log::Write("Tween sequence: cannot add to a sequence that has started");
        return nullptr;
    }
    return h;
}

// True when `child` is `seq` or one of the sequences holding it (adding it would loop).
bool Encloses(uint32_t child, uint32_t seq) {
    // Starts at seq itself, which catches a sequence added to itself, then climbs the parents.
    // With B inside A, adding A to B climbs from B to A and is refused.
    for (uint32_t at = seq; at != detail::kNoSlot; at = Pool().Hot(at).parent)
        if (at == child) return true;
    return false;
}

// Keeps the timeline sorted by position; entries at the same position stay in insertion order.
void Place(uint32_t seq, SequenceItem item) {
    auto& items = Pool().Cold(seq).items;
    // upper_bound finds the first later entry: a new item at 1 among entries at 0, 1 and 2 goes
    // just before 2.
    auto at = std::upper_bound(items.begin(), items.end(), item.position,
                               [](float p, const SequenceItem& i) { return p < i.position; });
    items.insert(at, std::move(item));
}

void AddTween(const Sequence& s, Tween tween, float (*position)(TweenHot&, float), float arg) {
    TweenHot* h = Editable(s);
    if (!h) return;
    TweenHot* child = TweenAccess::Live(tween);
    uint32_t seq = TweenAccess::Index(s), index = TweenAccess::Index(tween);
    if (!child || (child->flags & (detail::kStarted | detail::kNested)) || Encloses(index, seq)) {
        Log::Write("Tween sequence: only a fresh tween of its own can be added");
        return;
    }
    child->flags |= detail::kNested;
    Pool().NoteNested();
    child->parent = seq;
    child->local = 0;
    // An endless child has loops of -1 and counts as one loop, which keeps the span finite. A 0.5
    // second delay and three loops of 2 seconds give 6.5.
    float span = child->delay + child->duration * static_cast<float>(std::max(child->loops, 1));
    float at = position(*h, arg);
    Pool().Cold(seq).lastAppendPosition = at;
    h->duration = std::max(h->duration, at + span);
    Place(seq, SequenceItem{index, at, span, nullptr});
}

void AddCallback(const Sequence& s, float at, std::function<void()> callback) {
    TweenHot* h = Editable(s);
    if (!h) return;
    at = std::max(at, 0.0f);
    h->duration = std::max(h->duration, at);
    Place(TweenAccess::Index(s), SequenceItem{detail::kNoSlot, at, 0, std::move(callback)});
}
}  // namespace

Sequence Sequence::Append(Tween tween) const {
    AddTween(
        *this, tween, [](TweenHot& h, float) { return h.duration; }, 0);
    return *this;
}

Sequence Sequence::Join(Tween tween) const {
    // Cold does not check the handle's generation, so a dead handle takes 0 here and AddTween then
    // ignores the call.
    float last = TweenAccess::Live(*this) ? TweenAccess::Cold(*this).lastAppendPosition : 0;
    AddTween(
        *this, tween, [](TweenHot&, float at) { return at; }, last);
    return *this;
}

Sequence Sequence::Insert(float seconds, Tween tween) const {
    AddTween(
        *this, tween, [](TweenHot&, float at) { return at; }, std::max(seconds, 0.0f));
    return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
    if (TweenHot* h = Editable(*this)) h->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence Sequence::PrependInterval(float seconds) const {
    TweenHot* h = Editable(*this);
    if (!h || seconds <= 0) return *this;
    detail::TweenCold& c = TweenAccess::Cold(*this);
    // Shifting every item equally keeps the list sorted; lastAppendPosition moves along so that a
    // later Join still lines up with its tween.
    for (SequenceItem& item : c.items) item.position += seconds;
    c.lastAppendPosition += seconds;
    h->duration += seconds;
    return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
    // Live is enough here, since AddCallback makes the full check and so logs a refusal just once.
    TweenHot* h = TweenAccess::Live(*this);
    AddCallback(*this, h ? h->duration : 0, std::move(callback));
    return *this;
}

Sequence Sequence::InsertCallback(float seconds, std::function<void()> callback) const {
    AddCallback(*this, seconds, std::move(callback));
    return *this;
}

}  // namespace engine
