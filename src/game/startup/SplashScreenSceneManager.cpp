/*
 * Drives the splash screen as a chain of tweens and waits. Start fades the logo in, and its
 * completion callback times the second start-up hook and passes the duration to a coroutine that
 * does the rest. Timers can outlive the component, so the callback and the coroutine hold a weak
 * reference and check it before touching members.
 */
#include "game/startup/SplashScreenSceneManager.h"

#include "engine/core/SceneManager.h"
#include "engine/core/WallClock.h"
#include "engine/task/Waits.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "game/cast/TweenAwaiter.h"
#include "game/startup/RuntimeInitializer.h"

using namespace engine;

namespace {
Tween FadeSprite(SpriteRenderer* sprite, float alpha, float duration) {
    return Tweens::Fade([sprite] { return sprite->GetColor(); },
                        [sprite](Color c) { sprite->SetColor(c); }, alpha, duration)
        .SetTarget(sprite)
        .SetLink(*sprite);
}

Tween FadeGroup(CanvasGroup* group, float alpha, float duration) {
    return Tweens::To([group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); },
                      alpha, duration)
        .SetTarget(group)
        .SetLink(*group);
}
}  // namespace

// A hook of 0.4 s leaves 1.1 s. One of 2 s gives -0.5, which becomes 0.1, while 1.45 s leaves
// 0.05, less than that fallback.
float SplashScreenSceneManager::HoldSeconds(double passed_sec) {
    float r = 1.5f - static_cast<float>(passed_sec);
    return r < 0 ? 0.1f : r;
}

void SplashScreenSceneManager::Start() {
    // Alpha starts at 0, so the logo stays invisible through the 0.1 s interval before its fade.
    logo->SetColor({1, 1, 1, 0});
    Sequence seq = Tweens::Sequence();
    seq.AppendInterval(0.1f);
    seq.Append(FadeSprite(logo, 1, 0.5f));
    WeakRef<SplashScreenSceneManager> self(this);
    seq.OnComplete([self] {
        if (self) self->OnLogoShown();
    });
}

void SplashScreenSceneManager::OnLogoShown() {
    double before = WallClock::Now();
    RuntimeInitializer::InitializeAfterLoadSplashScreenScene();
    double passed = WallClock::Now() - before;
    HideLogoAndShowExplain(passed).Forget();
}

Task<void> SplashScreenSceneManager::HideLogoAndShowExplain(double passed_sec) {
    // The task outlives nothing in normal play, but a scene torn down under it must not be touched.
    WeakRef<SplashScreenSceneManager> self(this);
    co_await Delay(HoldSeconds(passed_sec));
    if (!self) co_return;
    // Not awaited, so it overlaps the panel's 0.9 s fade-in and ends 0.3 s before it.
    FadeSprite(logo, 0, 0.6f);
    co_await TweenAwaiterEx::ToAwaiter(FadeGroup(Explain, 1, 0.9f));
    if (!self) co_return;
    co_await Delay(2.0);
    if (!self) co_return;
    co_await TweenAwaiterEx::ToAwaiter(FadeGroup(Explain, 0, 0.6f));
    if (!self) co_return;
    SceneManager::LoadScene("MainScene");
}
