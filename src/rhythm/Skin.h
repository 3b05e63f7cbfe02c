/*
 * Gathers the playfield's pictures, colours and sorting orders as static members, so callers need
 * no Skin object and no state is shared. Each sprite function goes back to the engine on every
 * call and keeps nothing here. The colours and orders are compile-time constants, while a grade's
 * colour is picked at run time by a switch.
 */
#pragma once
// The look of the playfield: picture files (in the asset folder) and colours.
#include "engine/core/Math.h"
#include "engine/render/Sprite.h"
#include "rhythm/NoteKinds.h"

namespace rhythm {

struct Skin {
    static engine::Sprite NoteSprite() {
        return engine::Sprite::FromFile("songs/skin/note.svg", 100);
    }
    static engine::Sprite SquareSprite() {
        return engine::Sprite::FromFile("songs/skin/square.svg", 100);
    }
    static engine::Sprite ArrowSprite() {
        return engine::Sprite::FromFile("songs/skin/arrow.svg", 100);
    }
    static engine::Sprite BeamSprite() {
        return engine::Sprite::FromFile("songs/skin/beam.svg", 100);
    }
    static engine::Sprite FlashSprite() {
        return engine::Sprite::FromFile("songs/skin/flash.svg", 100);
    }

    static constexpr engine::Color kTap{1.0f, 0.55f, 0.72f, 1};
    static constexpr engine::Color kLong{0.45f, 0.85f, 1.0f, 1};
    static constexpr engine::Color kSwipe{1.0f, 0.82f, 0.3f, 1};
    // Nearly grey, with the fourth component at 0.6 where the three note colours above have 1.
    static constexpr engine::Color kMissed{0.45f, 0.45f, 0.5f, 0.6f};
    static constexpr engine::Color kLane{0.75f, 0.7f, 1.0f, 0.35f};
    static constexpr engine::Color kLaneHeld{0.36f, 0.3f, 0.62f, 0.9f};
    static constexpr engine::Color kLine{1.0f, 0.95f, 0.8f, 0.9f};

    // The colour of the grade text and of the hit flash.
    static engine::Color GradeColor(Grade grade) {
        // There is no default case, so a compiler that warns about unhandled enumerators can point
        // here when a grade is added. Until it gets a case, such a grade falls through to white.
        switch (grade) {
            case Grade::Perfect:
                return {1.0f, 0.9f, 0.35f, 1};
            case Grade::Great:
                return {0.45f, 1.0f, 0.6f, 1};
            case Grade::Good:
                return {0.45f, 0.8f, 1.0f, 1};
            case Grade::Bad:
                return {0.8f, 0.6f, 1.0f, 1};
            case Grade::Miss:
                return {0.6f, 0.6f, 0.65f, 1};
        }
        return engine::Color::White();
    }
    // Sorting orders on the "Default" layer.
    static constexpr int kLaneOrder = 100;
    static constexpr int kLineOrder = 110;
    static constexpr int kNoteOrder = 120;
    // Leaves 130 free between the notes and the flash.
    static constexpr int kFlashOrder = 140;
    static constexpr int kTextOrder = 150;
};

}  // namespace rhythm
