/*
 * Assembles the playfield's object tree under one "Rhythm" root and connects its components by
 * pointer. Build first creates the statistics, the lane and feedback visuals, the note layer and
 * the two text displays, then hands them to the song player. The returned Playfield holds plain
 * pointers into that tree, so it must not be used after the root is destroyed. Positions and sizes
 * derive from the layout, apart from fixed margins and text heights.
 */
#include "rhythm/Playfield.h"

#include <string>

#include "engine/render/SpriteRenderer.h"
#include "engine/text/WorldLabel.h"
#include "rhythm/ComboDisplay.h"
#include "rhythm/JudgementFeedback.h"
#include "rhythm/Skin.h"
#include "rhythm/SongPlayer.h"
#include "rhythm/Statistics.h"

namespace rhythm {

namespace {

// Sets the size through sliced drawing instead of the transform's scale, so the object keeps scale
// 1.
engine::SpriteRenderer& Sliced(engine::SceneObject& object, engine::Sprite sprite,
                               engine::Vector2 size, engine::Color color, int order) {
    auto& r = object.AddComponent<engine::SpriteRenderer>(std::move(sprite));
    r.SetDrawMode(engine::SpriteDrawMode::Sliced);
    r.SetSlicedSize(size);
    r.SetColor(color);
    r.SetSortingOrder(order);
    return r;
}

// Centres the text both ways; a caller that wants another alignment sets it afterwards, as the
// score does.
engine::WorldLabel& Label(engine::SceneObject& object, float fontSize, float width, float height) {
    auto& label = object.AddComponent<engine::WorldLabel>();
    label.SetFontSize(fontSize);
    label.SetSize(width, height);
    label.SetHorizontalAlignment(engine::HorizontalAlignment::Center);
    label.SetVerticalAlignment(engine::VerticalAlignment::Middle);
    label.SetSortingOrder(Skin::kTextOrder);
    return label;
}

// Creates the lane visuals and stores each lane's glow and flash renderer in the feedback
// component under the same lane index. The arrays count from 0, while the object names count from
// 1.
JudgementFeedback& BuildFeedback(engine::SceneObject& root, const PlayfieldLayout& layout) {
    auto& lanes = engine::SceneObject::Create("Lanes", &root);
    auto& object = engine::SceneObject::Create("Feedback", &root);
    auto& feedback = object.AddComponent<JudgementFeedback>();
    const float height = layout.topY - layout.bottomY;
    for (int lane = 0; lane < kLaneCount; ++lane) {
        // A beam over the lane's lower part while it is held. Only then, and not full height: large
        // translucent areas are what a software renderer pays for.
        const float beamTop = layout.judgementY + 2.5f;
        auto& l = engine::SceneObject::Create("Lane " + std::to_string(lane + 1), &lanes);
        // Halfway between the beam's ends, because the sprite is centred on its object. By default
        // the beam runs from -5.8 to -1.1, so it is 4.7 high with its centre at -3.45.
        l.transform.SetPosition({layout.LaneX(lane), (beamTop + layout.bottomY) / 2, 0});
        auto& glow =
            Sliced(l, Skin::BeamSprite(), {layout.laneWidth - 0.06f, beamTop - layout.bottomY},
                   Skin::kLaneHeld, Skin::kLaneOrder);
        glow.SetEnabled(false);
        feedback.lanes[static_cast<size_t>(lane)] = &glow;
        auto& flash = engine::SceneObject::Create("Flash " + std::to_string(lane + 1), &object);
        flash.transform.SetPosition({layout.LaneX(lane), layout.judgementY, 0});
        auto& f = flash.AddComponent<engine::SpriteRenderer>(Skin::FlashSprite());
        // Fully transparent from the start, so no flash shows before the first hit; the grade
        // label below begins the same way.
        f.SetColor(engine::Color::White().WithAlpha(0));
        f.SetSortingOrder(Skin::kFlashOrder);
        feedback.flashes[static_cast<size_t>(lane)] = &f;
    }
    // Four lanes have five edges, hence the <=. Each edge is half a lane left of a lane centre;
    // the last uses index 4, one past the last lane, which works because LaneX is plain
    // arithmetic. By default the edges run from x = -3 to x = 3.
    for (int edge = 0; edge <= kLaneCount; ++edge) {
        auto& d = engine::SceneObject::Create("Lane Edge " + std::to_string(edge), &lanes);
        d.transform.SetPosition(
            {layout.LaneX(edge) - layout.laneWidth / 2, (layout.topY + layout.bottomY) / 2, 0});
        // The two outer edges are drawn twice as wide as the inner dividers.
        Sliced(d, Skin::SquareSprite(), {edge == 0 || edge == kLaneCount ? 0.06f : 0.03f, height},
               Skin::kLane, Skin::kLaneOrder);
    }
    auto& line = engine::SceneObject::Create("Judgement Line", &root);
    line.transform.SetPosition({layout.centerX, layout.judgementY, 0});
    Sliced(line, Skin::SquareSprite(), {layout.Width(), 0.09f}, Skin::kLine, Skin::kLineOrder);
    auto& grade = engine::SceneObject::Create("Grade", &object);
    grade.transform.SetPosition({layout.centerX, layout.judgementY + 1.0f, 0});
    feedback.gradeLabel = &Label(grade, 0.5f, layout.Width(), 0.8f);
    feedback.gradeLabel->SetColor(engine::Color::White().WithAlpha(0));
    return feedback;
}

}  // namespace

Playfield Playfield::Build(engine::SceneObject* parent, const PlayfieldLayout& layout) {
    Playfield p;
    auto& root = engine::SceneObject::Create("Rhythm", parent);
    p.root = &root;
    p.statistics = &root.AddComponent<Statistics>();
    JudgementFeedback& feedback = BuildFeedback(root, layout);
    auto& notes = engine::SceneObject::Create("Notes", &root);

    auto& combo = engine::SceneObject::Create("Combo", &root);
    // Placed 1.6 units left of the playfield's left edge, so it follows a wider or shifted layout:
    // x = -4.6 by default.
    combo.transform.SetPosition({layout.centerX - layout.Width() / 2 - 1.6f, 0.3f, 0});
    auto& comboLabel = Label(combo, 0.6f, 3.0f, 1.6f);
    p.combo = &combo.AddComponent<ComboDisplay>();
    // The label is connected before Reset, so the display already has it when it returns to its
    // starting state.
    p.combo->label = &comboLabel;
    p.combo->Reset();

    auto& score = engine::SceneObject::Create("Score", &root);
    score.transform.SetPosition({layout.centerX + layout.Width() / 2 + 2.2f, 4.3f, 0});
    auto& scoreLabel = Label(score, 0.6f, 4.0f, 0.9f);
    // Replaces the centring done by Label, so the last digit stays in place as the score grows
    // longer.
    scoreLabel.SetHorizontalAlignment(engine::HorizontalAlignment::Right);
    p.statistics->scoreDisplay = &scoreLabel;
    // Comes after the label is connected, so that this first refresh has a label to write to.
    p.statistics->RefreshDisplay();

    // The player goes last so its Awake sees the finished wiring.
    auto& player = root.AddComponent<SongPlayer>();
    player.layout = layout;
    player.noteParent = &notes;
    player.statistics = p.statistics;
    player.comboDisplay = p.combo;
    player.feedback = &feedback;
    p.player = &player;
    return p;
}

}  // namespace rhythm
