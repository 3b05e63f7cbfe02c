#pragma once
// Controller of the splash scene: fades the logo in, runs the second start-up hook, holds the logo
// for what is left of 1.5 s, cross-fades to the explanation panel, shows it for 2 s, fades it out
// and loads "MainScene". With a hook that takes no time the load is requested 5.6 s after start.
#include "engine/core/Component.h"
#include "engine/render/CanvasGroup.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/task/Task.h"

class SplashScreenSceneManager : public engine::Component {
public:
    engine::SpriteRenderer* logo = nullptr;
    engine::CanvasGroup* Explain = nullptr;

    // Holds the logo for 1.5 s less `passed_sec` (0.1 s if that is negative), then shows the
    // explanation and loads the main scene. Completes once the load has been requested.
    engine::Task<void> HideLogoAndShowExplain(double passed_sec);

    // The hold before the cross-fade for a hook that took `passed_sec`.
    static float HoldSeconds(double passed_sec);

protected:
    void Start() override;

private:
    void OnLogoShown();
};
