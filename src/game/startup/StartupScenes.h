#pragma once
// The scenes of the start: "Splash" (the first scene) and a placeholder "MainScene" until the
// stage flow has one of its own.
#include <string>

inline constexpr const char* kSplashSceneName = "Splash";

// Registers both scene builders with the scene manager.
void RegisterStartupScenes();
