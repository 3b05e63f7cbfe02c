#pragma once
// The real host: a resizable SDL window that keeps the 16:9 view letter-boxed in the size the
// window really has (WindowView), F11 for full screen, closing the window quits. Frames follow the
// wall clock at the target rate: between frames it sleeps to absolute deadlines, waking to read
// input as it arrives (every millisecond where the window system's connection is unknown), and it
// reads input inside the frame too (after the update, before and after presenting). Each input
// event carries the time the display server gave it where there is one (X11), else the time it was
// read, so its time does not depend on the frame rate. Now and then it asks the display server for
// its time, so event times are mapped sharply even while frames leave no time to read promptly.
#include <memory>

#include "platform/HostOptions.h"
#include "platform/ScreenshotSchedule.h"

struct SDL_Window;
union SDL_Event;

namespace platform::sdl {

class FrameClock;
class InputStamper;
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
    bool Open();
    void Close();
    void Pump(bool& running);
    // Input events only, leaving window events for the pump between frames (inside a frame).
    void PumpInput();
    // Stamps and queues one SDL event if it is input; keeps its server time if it carries one.
    void TakeInput(const SDL_Event& e);
    void WaitForFrame(double deadline, bool& running);
    // The window system's connection, to wake for input as it arrives; -1 where unknown.
    int InputConnection() const;
    // Every kProbeSeconds: asks the X server for its time (a property change on the window comes
    // back stamped); waits for the answer when the next frame is due too soon for the wait between
    // frames to read it promptly. Nothing elsewhere.
    void ProbeServerClock(double nextFrame, bool& running);
    static constexpr double kProbeSeconds = 0.25, kProbeWaitSeconds = 0.001;
    // Frames closer than this send the display server only what changed (WindowView).
    static constexpr double kOnlyChangesBelowSeconds = 0.01;
    // Seconds between frame starts; 0 when uncapped.
    double FrameInterval() const;
    void Present();
    void OnResize();
    void TakeScreenshots(double now);

    HostOptions options_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<FrameClock> clock_;
    std::unique_ptr<InputStamper> stamper_;
    int inputHook_ = 0;
    int inputFd_ = -1;
    double lastProbe_ = -1e9;
    bool probeAnswered_ = false;
    unsigned long probeAtom_ = 0;  // the X atom of the probed property; 0 where not X11
    std::unique_ptr<WindowView> view_;
    ScreenshotSchedule screenshots_;
};

}  // namespace platform::sdl
