/*
 * Builds one endless scale sequence on its own object and follows tempo changes through the
 * sequence's time scale, without rebuilding the tweens.
 */
#include "game/cast/BeatManager.h"

#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

void BeatManager::Start() {
    engine::Transform& t = GetTransform();
    sequence = engine::Tweens::Sequence();
    sequence.Append(engine::TweenScale(t, pressScale, pressTime))
        .Append(engine::TweenScale(t, extendScale, extendTime))
        .Append(engine::TweenScale(t, engine::Vector3::One(), returnTime))
        .AppendInterval(waitTime);
    sequence.SetLoops(-1, engine::LoopType::Restart);
    sequence.SetLink(Owner());
    // Twice the base tempo, 184.6, gives a time scale of 2 and a loop of 0.325 s.
    sequence.SetTimeScale(bpm / defaultBpm);
}

void BeatManager::OnDestroy() {
    sequence.Kill();
}

void BeatManager::ChangeBpm(float newBpm) {
    bpm = newBpm;
    sequence.SetTimeScale(bpm / defaultBpm);
}

void BeatManager::Pause() {
    sequence.Pause();
}

void BeatManager::Resume() {
    if (!sequence.IsPlaying()) sequence.Restart(true);
}
