#include "game/cast/Audience.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void Audience::Start() {
    Down();
}

void Audience::OnDestroy() {
    step_.Kill();
}

// Each step starts the next when it completes; the moves are relative to where the crowd is when
// each move starts.
void Audience::Down() {
    step_ = engine::TweenMoveY(GetTransform(), -kDepth, kDownTime).SetRelative().OnComplete([this] {
        Up();
    });
}

void Audience::Up() {
    step_ = engine::TweenMoveY(GetTransform(), kDepth, kUpTime).SetRelative().OnComplete([this] {
        Rest();
    });
}

void Audience::Rest() {
    step_ = engine::Tweens::DelayedCall(
                kRestTime, [this] { Down(); }, true)
                .SetLink(Owner());
}
