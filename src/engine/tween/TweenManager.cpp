/*
 * Steps and kills the pooled tweens as a group. The updating flag ties the methods together: while
 * it is set, a second Update returns at once and KillAll leaves compaction to the outer Update.
 * Both kill methods pass over nested tweens, which are driven by their sequence.
 */
#include "engine/tween/TweenManager.h"

#include "engine/tween/TweenPool.h"
#include "engine/tween/TweenRunner.h"

namespace engine {
namespace {
using detail::TweenHot;
using detail::TweenPool;
using detail::TweenRunner;

TweenPool& Pool() {
    return TweenPool::Instance();
}

bool IsTopLevel(const TweenHot& h) {
    return (h.flags & detail::kAlive) && !(h.flags & detail::kNested);
}
}  // namespace

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    TweenPool& pool = Pool();
    if (pool.updating) return;  // called again from a callback: the outer update goes on
    pool.updating = true;
    // A negative delta becomes 0, so time never runs backward.
    TweenRunner::StepAll(deltaTime > 0 ? deltaTime : 0,
                         unscaledDeltaTime > 0 ? unscaledDeltaTime : 0);
    pool.updating = false;
    pool.Compact();
}

void TweenManager::KillAll(bool complete) {
    TweenPool& pool = Pool();
    std::vector<TweenPool::Entry>& active = pool.Active();
    size_t count = active.size();
    // The count taken beforehand leaves out tweens added by kill callbacks, and the second test
    // covers a list that has become shorter.
    for (size_t k = 0; k < count && k < active.size(); ++k) {
        uint32_t i = active[k].index;
        if (IsTopLevel(pool.Hot(i))) TweenRunner::Kill(i, complete);
    }
    if (!pool.updating) pool.Compact();
}

void TweenManager::Reset() {
    TweenPool& pool = Pool();
    pool.Clear();
    pool.defaultEase = Ease::OutQuad;
}

int TweenManager::Kill(const void* target, bool complete) {
    if (!target) return 0;
    TweenPool& pool = Pool();
    std::vector<TweenPool::Entry>& active = pool.Active();
    int killed = 0;
    // Tweens created by the kill callbacks are left alone.
    size_t count = active.size();
    for (size_t k = 0; k < count && k < active.size(); ++k) {
        // The index is copied before the kill, as callbacks may add tweens and so move the
        // vector's storage.
        uint32_t i = active[k].index;
        if (!IsTopLevel(pool.Hot(i)) || pool.Cold(i).target != target) continue;
        TweenRunner::Kill(i, complete);
        ++killed;
    }
    return killed;
}

void TweenManager::SetDefaultEase(Ease ease) {
    Pool().defaultEase = ease;
}
Ease TweenManager::DefaultEase() {
    return Pool().defaultEase;
}
size_t TweenManager::ActiveCount() {
    return Pool().AliveCount();
}

}  // namespace engine
