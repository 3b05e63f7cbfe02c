#pragma once
// The scenes of the game: "Splash" (the first scene) and "MainScene".
#include <string>

inline constexpr const char* kSplashSceneName = "Splash";

// Registers both scene builders with the scene manager.
void RegisterStartupScenes();
