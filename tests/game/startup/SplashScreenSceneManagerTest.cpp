#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "game/startup/SplashScreenSceneManager.h"
#include "game/startup/StartupScenes.h"

using namespace engine;

namespace {
constexpr double kStep = 1.0 / 60.0;

// Runs the splash until "MainScene" is requested; returns the game time of that frame relative to
// the splash controller's start, with a second hook that "takes" `hookSeconds` of wall time.
struct SplashRun {
    double loadRequestedAfter = -1;
    double logoFadeOutEnd = -1, explainFadeInEnd = -1;
};

SplashRun RunSplash(double hookSeconds) {
    HeadlessHost host(kStep);
    // Each wall-clock reading advances by the hook's duration, so the hook appears to take it.
    double fake = 100;
    WallClock::SetSourceForTests([&] {
        double now = fake;
        fake += hookSeconds;
        return now;
    });
    RegisterStartupScenes();
    SplashRun run;
    double startedAt = 0;
    SceneManager::SetSceneLoadedListener([&](const std::string& name) {
        if (name == "MainScene") run.loadRequestedAfter = Time::Seconds() - startedAt;
    });
    SceneManager::LoadSceneNow(kSplashSceneName);
    auto* logo = SceneManager::ActiveScene().FindRoot("Logo")->GetComponent<SpriteRenderer>();
    auto* explain = SceneManager::ActiveScene().Find("Canvas/Explain")->GetComponent<CanvasGroup>();
    host.StepFrame();  // the controller starts in this frame
    startedAt = Time::Seconds() - kStep;
    bool logoWasShown = false;
    while (run.loadRequestedAfter < 0 && Time::Seconds() < 20) {
        host.StepFrame();
        if (SceneManager::ActiveScene().Name() != kSplashSceneName) break;
        double t = Time::Seconds() - startedAt;
        if (logo->GetColor().a >= 1) logoWasShown = true;
        if (logoWasShown && run.logoFadeOutEnd < 0 && logo->GetColor().a <= 0)
            run.logoFadeOutEnd = t;
        if (run.explainFadeInEnd < 0 && explain->Alpha() >= 1) run.explainFadeInEnd = t;
    }
    WallClock::SetSourceForTests(nullptr);
    SceneManager::SetSceneLoadedListener(nullptr);
    return run;
}
}  // namespace

TEST(SplashScreen, HoldRule) {
    EXPECT_FLOAT_EQ(SplashScreenSceneManager::HoldSeconds(0), 1.5f);
    EXPECT_NEAR(SplashScreenSceneManager::HoldSeconds(1.45), 0.05f, 1e-6)
        << "0 to 0.1 used unchanged";
    EXPECT_FLOAT_EQ(SplashScreenSceneManager::HoldSeconds(1.6), 0.1f);
}

TEST(SplashScreen, MainSceneRequestedAfterItsTimelineToTheFrame) {
    struct Case {
        double hook, expected;
    };
    // 0.1 + 0.5 (logo in) + hold + 0.9 (cross-fade) + 2 (shown) + 0.6 (fade out)
    for (auto c : {Case{0, 5.6}, Case{1.45, 4.15}, Case{1.6, 4.2}}) {
        SplashRun run = RunSplash(c.hook);
        EXPECT_NEAR(run.loadRequestedAfter, c.expected, kStep + 1e-6) << "hook " << c.hook;
    }
}

TEST(SplashScreen, LogoFadeOutEndsBeforeTheExplanationIsShown) {
    SplashRun run = RunSplash(0);
    ASSERT_GT(run.logoFadeOutEnd, 0);
    ASSERT_GT(run.explainFadeInEnd, 0);
    EXPECT_NEAR(run.logoFadeOutEnd, 2.1 + 0.6, kStep + 1e-6);
    EXPECT_NEAR(run.explainFadeInEnd, 2.1 + 0.9, kStep + 1e-6);
}
