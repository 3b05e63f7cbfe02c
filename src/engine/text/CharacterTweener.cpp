/*
 * Moves single characters of a label along random paths that end at rest. Starting a shake builds
 * its whole path at once; each Update then only advances the elapsed time, settles finished runs
 * and writes the interpolated point as the character's offset. The shakes are indexed like the
 * label's characters, so they hold for one text revision only, and the stored revision is compared
 * with the label's before offsets are written.
 */
#include "engine/text/CharacterTweener.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/text/TextLabel.h"

namespace engine {

TextLabel* CharacterTweener::Label() const {
    return GetComponent<TextLabel>();
}

void CharacterTweener::SyncWithText(TextLabel& label) {
    // The size is compared as well because Update empties the list while storing the new revision;
    // by revision alone the list would look current and stay empty.
    if (label.TextRevision() == revision_ &&
        shakes_.size() == static_cast<size_t>(label.CharacterCount()))
        return;
    revision_ = label.TextRevision();
    shakes_.assign(static_cast<size_t>(label.CharacterCount()), Shake{});
}

std::vector<Vector2> CharacterTweener::MakePath(const CharacterShake& s) {
    // With vibrato 10 and a duration of 1 this gives 10 points: 9 displaced ones and the final
    // rest point. The minimum of 2 keeps at least one displacement in very short shakes.
    int count = std::max(2, static_cast<int>(static_cast<float>(s.vibrato) * s.duration));
    float randomness = std::clamp(s.randomness, 0.0f, 180.0f);
    std::vector<Vector2> points;
    points.reserve(static_cast<size_t>(count));
    float angle = Random::Range(0.0f, 360.0f);
    for (int i = 0; i < count - 1; ++i) {
        float strength =
            s.fadeOut ? s.strength * (1.0f - static_cast<float>(i) / static_cast<float>(count - 1))
                      : s.strength;
        float radians = angle * kDegToRad;
        points.push_back({std::cos(radians) * strength, std::sin(radians) * strength});
        // Half a turn plus the random deviation, so a randomness of 0 swings back and forth along
        // one line.
        angle += 180.0f + (randomness > 0 ? Random::Range(-randomness, randomness) : 0.0f);
    }
    points.push_back({0, 0});
    return points;
}

Vector2 CharacterTweener::Evaluate(const Shake& shake) {
    const auto& s = shake.settings;
    float t = s.duration > 0 ? static_cast<float>(shake.elapsed / s.duration) : 1.0f;
    float u =
        EvaluateEase(s.ease, std::clamp(t, 0.0f, 1.0f)) * static_cast<float>(shake.points.size());
    // An ease may leave the range 0 to 1, so the position is clamped again. With 10 points and an
    // eased value of 0.25, u is 2.5: halfway from points[1] to points[2]. At u = 10 the segment is
    // held at 9 and frac becomes 1, which lands exactly on the last point.
    u = std::clamp(u, 0.0f, static_cast<float>(shake.points.size()));
    auto segment = std::min(static_cast<size_t>(u), shake.points.size() - 1);
    float frac = u - static_cast<float>(segment);
    Vector2 from = segment == 0 ? Vector2{} : shake.points[segment - 1];
    Vector2 to = shake.points[segment];
    Vector2 p = from + (to - from) * frac;
    if (s.snapping) p = {std::round(p.x), std::round(p.y)};
    return p;
}

void CharacterTweener::ShakePosition(int index, const CharacterShake& settings) {
    TextLabel* label = Label();
    if (!label) return;
    SyncWithText(*label);
    if (index < 0 || index >= static_cast<int>(shakes_.size()) || settings.loops == 0) return;
    Shake& shake = shakes_[static_cast<size_t>(index)];
    shake.active = true;
    shake.settings = settings;
    shake.points = MakePath(settings);
    shake.elapsed = 0;
    shake.runsDone = 0;
    // Update adds no time in this frame, so the shake starts from zero whether Update runs before
    // or after this call.
    shake.startFrame = Time::FrameCount();
    label->SetCharacterOffset(index, {});
}

void CharacterTweener::ShakeAllCharacters(const CharacterShake& settings) {
    TextLabel* label = Label();
    if (!label) return;
    for (int i = 0; i < label->CharacterCount(); ++i) ShakePosition(i, settings);
}

void CharacterTweener::Kill(int index) {
    if (index < 0 || index >= static_cast<int>(shakes_.size())) return;
    shakes_[static_cast<size_t>(index)].active = false;
    // After a text change the index means another character, whose offset must be left alone.
    if (TextLabel* label = Label(); label && label->TextRevision() == revision_)
        label->SetCharacterOffset(index, {});
}

void CharacterTweener::KillAll() {
    for (int i = 0; i < static_cast<int>(shakes_.size()); ++i) Kill(i);
}

bool CharacterTweener::IsShaking(int index) const {
    return index >= 0 && index < static_cast<int>(shakes_.size()) &&
           shakes_[static_cast<size_t>(index)].active;
}

int CharacterTweener::ActiveCount() const {
    return static_cast<int>(
        std::count_if(shakes_.begin(), shakes_.end(), [](const Shake& s) { return s.active; }));
}

void CharacterTweener::Update() {
    TextLabel* label = Label();
    if (!label || shakes_.empty()) return;
    if (label->TextRevision() != revision_) {
        // A new text: its characters start at rest, and the old shakes belong to other characters.
        shakes_.clear();
        revision_ = label->TextRevision();
        return;
    }
    float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    for (size_t i = 0; i < shakes_.size(); ++i) {
        Shake& shake = shakes_[i];
        if (!shake.active) continue;
        if (Time::FrameCount() != shake.startFrame) shake.elapsed += dt;
        const auto& s = shake.settings;
        // One long frame can finish several runs. With a duration of 1, 3 loops and 2.5 seconds
        // elapsed, two runs are counted and 0.5 seconds carry into the third. Negative loops skip
        // the counting and never end.
        while (shake.active && shake.elapsed >= s.duration) {
            if (s.loops >= 0 && ++shake.runsDone >= s.loops) {
                shake.active = false;
            } else {
                shake.elapsed = s.duration > 0 ? shake.elapsed - s.duration : 0;
                // Without time to subtract, the loop would spin forever on an endless shake;
                // leaving it here counts at most one such run per frame.
                if (s.duration <= 0) break;
            }
        }
        label->SetCharacterOffset(static_cast<int>(i), shake.active ? Evaluate(shake) : Vector2{});
    }
}

}  // namespace engine
