/*
 * Builds the sprites of a note once and then reshapes them for one chart note after another.
 * Create makes the children and stores pointers to their renderers; Show loads a chart note and
 * undoes what the previous one left behind; Place then positions the sprites from the stored note
 * and the song time. The phase links them: Holding pins the head to the judgement line in Place,
 * and Missed recolours the sprites until the next Show.
 */
#include "rhythm/NoteView.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "rhythm/Skin.h"

namespace rhythm {

namespace {

engine::SpriteRenderer& AddSprite(engine::SceneObject& object, engine::Sprite sprite, int order) {
    auto& r = object.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    r.SetSortingOrder(order);
    return r;
}

// Right is the unrotated pose, and each quarter turn adds 90 degrees, so the arrow sprite has to
// point right by itself.
float DirectionDegrees(SwipeDirection d) {
    switch (d) {
        case SwipeDirection::Right:
            return 0;
        case SwipeDirection::Up:
            return 90;
        case SwipeDirection::Left:
            return 180;
        case SwipeDirection::Down:
            return 270;
    }
    return 0;
}

engine::Color TypeColor(NoteType type) {
    switch (type) {
        case NoteType::Tap:
            return Skin::kTap;
        case NoteType::Long:
            return Skin::kLong;
        case NoteType::Swipe:
            return Skin::kSwipe;
    }
    return Skin::kTap;
}

}  // namespace

NoteView& NoteView::Create(engine::SceneObject& object) {
    auto& body = engine::SceneObject::Create("Hold", &object);
    auto& cap = engine::SceneObject::Create("End", &object);
    auto& arrow = engine::SceneObject::Create(kSwipeIndicatorName, &object);
    auto& view = object.AddComponent<NoteView>();
    // The four orders stack the parts: body lowest, then cap, head and arrow, so the head and cap
    // cover the ends of the body and the arrow stays readable on the head.
    view.head_ = &AddSprite(object, Skin::NoteSprite(), Skin::kNoteOrder + 2);
    view.body_ = &AddSprite(body, Skin::SquareSprite(), Skin::kNoteOrder);
    view.body_->SetDrawMode(engine::SpriteDrawMode::Sliced);
    view.cap_ = &AddSprite(cap, Skin::NoteSprite(), Skin::kNoteOrder + 1);
    view.arrow_ = &arrow;
    AddSprite(arrow, Skin::ArrowSprite(), Skin::kNoteOrder + 3);
    return view;
}

// Sets colours and active children for every type, not just the ones this note uses, because the
// object may have shown another type or a missed note before.
void NoteView::Show(int index, const ChartNote& note) {
    index_ = index;
    note_ = note;
    phase_ = Phase::Coming;
    Owner().SetName("Note");
    const engine::Color color = TypeColor(note.type);
    head_->SetColor(color);
    body_->SetColor(color.WithAlpha(0.55f));
    cap_->SetColor(color);
    const bool isLong = note.type == NoteType::Long;
    body_->Owner().SetActive(isLong);
    cap_->Owner().SetActive(isLong);
    arrow_->SetActive(note.type == NoteType::Swipe);
    if (note.type == NoteType::Swipe) {
        arrow_->transform.SetLocalRotationZ(DirectionDegrees(note.direction));
        if (auto* r = arrow_->GetComponent<engine::SpriteRenderer>())
            r->SetColor(engine::Color::White());
    }
}

// Only Missed changes colours here. Going back to another phase does not restore them; Show does.
void NoteView::SetPhase(Phase phase) {
    phase_ = phase;
    if (phase != Phase::Missed) return;
    head_->SetColor(Skin::kMissed);
    body_->SetColor(Skin::kMissed.WithAlpha(0.3f));
    cap_->SetColor(Skin::kMissed);
}

void NoteView::Place(double songTime, const PlayfieldLayout& layout) {
    const float x = layout.LaneX(note_.lane);
    float headY = layout.NoteY(note_.time, songTime);
    // A held note's head stays on the line while its body runs into it.
    if (phase_ == Phase::Holding) headY = layout.judgementY;
    const float scale = note_.type == NoteType::Swipe ? 1.1f : 1.0f;
    auto& t = Owner().transform;
    t.SetPosition({x, headY, 0});
    // The sprite fits a lane 1.5 wide at scale 1, so a lane 3 wide doubles its width. Only swipes
    // are scaled in height.
    t.SetLocalScale({layout.laneWidth / 1.5f * scale, scale, 1});
    if (note_.type != NoteType::Long) return;
    // Once the end time has passed during a hold, the end would lie below the pinned head; the max
    // keeps the length at 0 instead of negative. With the default layout, an end 0.5 s away is 4
    // units above the line, so a held body is 4 long.
    const float endY = std::max(headY, layout.NoteY(note_.endTime, songTime));
    const float length = endY - headY;
    body_->SetSlicedSize({0.9f, std::max(0.0f, length)});
    // The body is centred on its own position, so moving it up by half its length puts its lower
    // edge at the head. Long notes have a vertical scale of 1, so these local lengths are not
    // stretched by the note object.
    body_->Owner().transform.SetLocalPosition({0, length / 2, 0});
    cap_->Owner().transform.SetLocalPosition({0, length, 0});
    cap_->Owner().transform.SetLocalScale({0.8f, 0.7f, 1});
}

bool NoteView::OnScreen(double songTime, const PlayfieldLayout& layout) const {
    return layout.NoteY(note_.endTime, songTime) > layout.bottomY;
}

}  // namespace rhythm
