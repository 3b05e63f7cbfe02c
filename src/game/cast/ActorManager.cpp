/*
 * Passes each new score to the actors and the mirror-ball group, and hides both on request. The
 * group moves by relative steps, so mirrorBallLowered_ records a drop still to be undone; a drop
 * without its matching raise would shift the group for good.
 */
#include "game/cast/ActorManager.h"

#include <charconv>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/cast/Actor.h"
#include "game/cast/ExtTransform.h"

namespace {
// from_chars takes no leading plus, so it is skipped here: "+120" gives 120. Empty text, a lone
// plus, "12a" and values too large for an int are refused.
bool ParseScore(const std::string& text, int& out) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    if (begin != end && *begin == '+') ++begin;
    auto [ptr, ec] = std::from_chars(begin, end, out);
    return ec == std::errc() && ptr == end && begin != end;
}
}  // namespace

void ActorManager::Start() {
    HideAll();
}

void ActorManager::HideAll() {
    for (auto& actor : actors)
        if (actor) actor->Hide();
    if (mirrorBallGenerator) {
        // Raised only if it is down now; once shown it is already in place.
        if (mirrorBallLowered_)
            ExtTransform::TranslateSelf(mirrorBallGenerator->transform, {0, kMirrorBallDrop, 0});
        mirrorBallGenerator->SetActive(false);
    }
    mirrorBallLowered_ = false;
    mirrorBallShow = false;
}

void ActorManager::OnChangeScore(const std::string& scoreText) {
    int score = 0;
    if (!ParseScore(scoreText, score)) {
        engine::Log::Write("ActorManager: format error: score \"" + scoreText +
                           "\" is not a decimal integer");
        return;
    }
    for (auto& actor : actors)
        if (actor) actor->CheckAndShow(score);
    UpdateMirrorBall(score);
}

// Both thresholds are tested in one call, so a jump from 0 to 50000 lowers the group, switches it
// on and raises it at once.
void ActorManager::UpdateMirrorBall(int score) {
    if (!mirrorBallGenerator) return;
    engine::Transform& t = mirrorBallGenerator->transform;
    if (score >= mirroballStartScore && !mirrorBallGenerator->ActiveSelf()) {
        // Lowered once per appearance, even if something else switched the group off meanwhile.
        if (!mirrorBallLowered_ && !mirrorBallShow) {
            ExtTransform::TranslateSelf(t, {0, -kMirrorBallDrop, 0});
            mirrorBallLowered_ = true;
        }
        mirrorBallGenerator->SetActive(true);
    }
    if (score >= mirroballShowScore && !mirrorBallShow) {
        if (mirrorBallLowered_) ExtTransform::TranslateSelf(t, {0, kMirrorBallDrop, 0});
        mirrorBallLowered_ = false;
        mirrorBallShow = true;
    }
}
