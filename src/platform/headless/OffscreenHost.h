#pragma once
// The program's host without a window (`lumivale --headless`): an engine::HeadlessHost (the
// virtual clock in fixed steps, as fast as the CPU allows) plus the SDL renderer drawing into an
// off-screen surface, so screenshots are real pixels, and scripted input with exact timestamps.
// No window, no sound device. Tests that need pixels construct one and step it; tests of logic
// alone use engine::HeadlessHost directly.
#include <memory>

#include "engine/core/HeadlessHost.h"
#include "platform/HostOptions.h"
#include "platform/ScreenshotSchedule.h"

namespace platform::sdl {
class SdlRenderer;
}

namespace platform::headless {

class OffscreenHost {
public:
    // Resets the engine and installs input and the renderer (the view is options.width x height).
    // Does not call options.onStart: Run does, or a test builds its scene itself.
    explicit OffscreenHost(const HostOptions& options);
    ~OffscreenHost();
    OffscreenHost(const OffscreenHost&) = delete;
    OffscreenHost& operator=(const OffscreenHost&) = delete;

    engine::HeadlessHost& Host() { return *host_; }
    platform::sdl::SdlRenderer& Renderer() { return *renderer_; }

    // Calls onStart, runs frames until the quit time, writing screenshots on the way, then calls
    // onShutdown. Returns 0, or 1 when a screenshot could not be written.
    int Run();
    // Runs one frame, then writes the screenshots that are due.
    void StepFrame();

    // When Run stops: --seconds, else the last screenshot, else the default.
    double QuitTime() const;

private:
    HostOptions options_;
    std::unique_ptr<engine::HeadlessHost> host_;
    std::unique_ptr<platform::sdl::SdlRenderer> renderer_;
    ScreenshotSchedule screenshots_;
};

}  // namespace platform::headless
