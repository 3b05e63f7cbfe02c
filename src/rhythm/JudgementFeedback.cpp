/*
 * Animates the judgement line from levels that jump to 1 and fade to 0. Show raises them and sets
 * the colours, Update lowers them in unscaled time, and Apply turns them into alpha, scale and
 * enabled state. Lane lights are apart from this: SetLaneHeld switches them directly, with no
 * fade.
 */
#include "rhythm/JudgementFeedback.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/text/WorldLabel.h"
#include "rhythm/Skin.h"

namespace rhythm {

namespace {
constexpr float kFlashSeconds = 0.18f;
constexpr float kGradeSeconds = 0.45f;
}  // namespace

void JudgementFeedback::Show(int lane, Grade grade) {
    // A lane out of range only loses its flash; the grade below still appears.
    if (lane >= 0 && lane < kLaneCount && grade != Grade::Miss &&
        flashes[static_cast<size_t>(lane)]) {
        flashLevel_[static_cast<size_t>(lane)] = 1;
        flashes[static_cast<size_t>(lane)]->SetColor(Skin::GradeColor(grade));
    }
    if (gradeLabel) {
        gradeLabel->SetText(std::string(GradeName(grade)));
        gradeLabel->SetColor(Skin::GradeColor(grade));
        gradeLevel_ = 1;
    }
    Apply();
}

void JudgementFeedback::SetLaneHeld(int lane, bool held) {
    if (lane < 0 || lane >= kLaneCount || !lanes[static_cast<size_t>(lane)]) return;
    lanes[static_cast<size_t>(lane)]->SetEnabled(held);
}

void JudgementFeedback::Clear() {
    flashLevel_.fill(0);
    gradeLevel_ = 0;
    for (int lane = 0; lane < kLaneCount; ++lane) SetLaneHeld(lane, false);
    Apply();
}

void JudgementFeedback::Update() {
    const float dt = engine::Time::UnscaledDeltaTime();
    // Dividing by the duration makes a level last that long at any frame rate: a step of 0.09 s
    // takes half of a 0.18 s flash.
    for (float& level : flashLevel_) level = std::max(0.0f, level - dt / kFlashSeconds);
    gradeLevel_ = std::max(0.0f, gradeLevel_ - dt / kGradeSeconds);
    Apply();
}

void JudgementFeedback::Apply() {
    for (size_t i = 0; i < flashes.size(); ++i) {
        if (!flashes[i]) continue;
        const float level = flashLevel_[i];
        // An invisible flash still costs a blend of its whole area in a software renderer.
        flashes[i]->SetEnabled(level > 0);
        flashes[i]->SetColor(flashes[i]->GetColor().WithAlpha(level));
        // The flash grows while it fades, from 0.7 at level 1 to 1.2 at level 0.
        const float s = 0.7f + 0.5f * (1.0f - level);
        flashes[i]->Owner().transform.SetLocalScale({s, s * 0.55f, 1});
    }
    if (gradeLabel) {
        gradeLabel->SetEnabled(gradeLevel_ > 0);
        // Doubling keeps the grade opaque until its level drops to 0.5, after about 0.225 s, and
        // only then does it fade.
        gradeLabel->SetColor(gradeLabel->GetColor().WithAlpha(std::min(1.0f, gradeLevel_ * 2.0f)));
        // Squared so that most of the swell goes early: 1.25 at level 1, but 1.0625 at 0.5.
        const float s = 1.0f + 0.25f * gradeLevel_ * gradeLevel_;
        gradeLabel->Owner().transform.SetLocalScale({s, s, 1});
    }
}

}  // namespace rhythm
