#pragma once
// How a host runs the game: headless or in a window, for how long, which screenshots to take.
// main.cpp fills it from the command line; hosts read it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/InputEvent.h"

namespace platform {

struct ScreenshotAt {
    double atSeconds = 0;  // unscaled game time
    std::string file;
};

struct HostOptions {
    bool headless = false;
    // Quit once this much unscaled game time has passed (--seconds). Headless runs without it stop
    // after their last screenshot, or after kDefaultHeadlessSeconds when they take none.
    std::optional<double> quitAfterSeconds;
    // Screenshots written after the first frame that reaches their time (--screenshot T:FILE).
    std::vector<ScreenshotAt> screenshots;
    double headlessStep = 1.0 / 60.0;  // --step: the virtual clock's frame step
    int width = 1280, height = 720;    // window size, or the headless view
    bool fullscreen = false;           // window starts full screen (F11 toggles)
    std::string title = "Lumivale";
    std::string assetRoot;  // empty: the game's asset directory
    // Window: frames a second; 0: the display's rate (60 if unknown); below 0: uncapped.
    double targetFps = 0;
    float renderScale = 1;  // share of the (capped) world resolution drawn, 0.25..1
    // Headless: input queued before the first frame, with exact timestamps.
    std::vector<engine::InputEvent> scriptedInput;

    // Runs once the engine, input and renderer are ready and before the first frame: register
    // scenes, run start-up hooks, load the first scene.
    std::function<void()> onStart;
    // Runs after the last frame, before the engine is torn down.
    std::function<void()> onShutdown;

    static constexpr double kDefaultHeadlessSeconds = 10;

    // A headless host with a view of `width` x `height` and everything else at its default.
    static HostOptions Headless(int width = 1280, int height = 720) {
        HostOptions o;
        o.headless = true;
        o.width = width;
        o.height = height;
        return o;
    }
};

// Runs the game on the host the options ask for; returns the process exit code.
int RunHost(const HostOptions& options);

}  // namespace platform
