#pragma once
// The real host: a resizable SDL window that keeps the 16:9 view letter-boxed, F11 for full
// screen, closing the window quits. Frames follow the wall clock at the target rate; between
// frames it pumps SDL events every half millisecond or so (rather than blocking in vsync), so
// every input event carries its own time to about a millisecond, whatever the frame rate.
#include <memory>
#include <vector>

#include "platform/HostOptions.h"
#include "platform/ScreenshotSchedule.h"

struct SDL_Window;

namespace platform::sdl {

class SdlRenderer;
class WindowView;

class SdlHost {
public:
    explicit SdlHost(const HostOptions& options);
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the window, calls onStart, runs until the window closes or the quit time, then calls
    // onShutdown. Returns the exit code (1 if the window could not be opened).
    int Run();

private:
    struct PendingInput {
        engine::InputEvent event;
        double wall;
    };
    bool Open();
    void Close();
    void Pump(bool& running);
    void Present();
    void OnResize();
    void TakeScreenshots(double now);

    HostOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<WindowView> view_;
    std::vector<PendingInput> pending_;
    ScreenshotSchedule screenshots_;
};

}  // namespace platform::sdl
