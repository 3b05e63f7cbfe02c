/*
 * Runs the game in an SDL window: opens it, drives the frame loop until something asks to stop,
 * then takes everything down in reverse. A frame reads the wall clock, updates and draws through
 * FrameLoop, presents, then waits for its deadline while events are pumped. SDL events pass
 * through TakeInput, which sets their time from the display server's messages and queues them for
 * the engine. The view, renderer, stamper and clock are made during Open and Run, so the pumping
 * methods need that setup to have come first.
 */
#include "platform/sdl/SdlHost.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#endif

#include "engine/core/FrameLoop.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/WindowFocus.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "platform/ScreenCapture.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/FramePacer.h"
#include "platform/sdl/InputStamper.h"
#include "platform/sdl/SdlInputTranslator.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowView.h"
#include "platform/sdl/audio/AudioHostClock.h"

namespace platform::sdl {
SdlHost::SdlHost(const HostOptions& options)
    : options_(options), screenshots_(options.screenshots) {}

SdlHost::~SdlHost() {
    Close();
}

// A false return leaves whatever was already started in place; Close, which the destructor also
// calls, takes it down.
bool SdlHost::Open() {
    // Touches arrive as touches; SDL's mouse copies of them would count twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // The view is drawn in software; presenting it through the window system's own shared-memory
    // copy beats a GL texture upload on machines without a GPU (llvmpipe), and costs little with
    // one. SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        engine::Log::Write(std::string("window: cannot start video: ") + SDL_GetError());
        return false;
    }
    // The window system's own messages carry the display server's time of each input event.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // A zero or negative size still asks for a real window: 0 x 0 becomes 16 x 9, before the
    // minimum size set below applies.
    window_ =
        SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         std::max(16, options_.width), std::max(9, options_.height), flags);
    if (!window_) {
        engine::Log::Write(std::string("window: cannot open: ") + SDL_GetError());
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    view_ = std::make_unique<WindowView>(window_);
    return true;
}

void SdlHost::Close() {
    // The view was given both the window and a plain pointer to the renderer, so it goes before
    // either of them.
    view_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

void SdlHost::OnResize() {
    view_->Follow();
}

void SdlHost::Present() {
    view_->Present();
}

// Window system messages yield no input themselves: they hand the stamper the server's time, which
// the input events behind them in the queue are then stamped with. Queue order therefore matters,
// and both kinds must come through here.
void SdlHost::TakeInput(const SDL_Event& e) {
    if (e.type == SDL_SYSWMEVENT) {
        const SDL_SysWMmsg* msg = e.syswm.msg;
#if defined(SDL_VIDEO_DRIVER_X11)
        if (msg && msg->subsystem == SDL_SYSWM_X11) {
            const XEvent& x = msg->msg.x11.event;
            switch (x.type) {
                case KeyPress:
                case KeyRelease:
                    stamper_->OnServerTime(static_cast<uint32_t>(x.xkey.time));
                    return;
                case ButtonPress:
                case ButtonRelease:
                    stamper_->OnServerTime(static_cast<uint32_t>(x.xbutton.time));
                    return;
                case MotionNotify:
                    stamper_->OnServerTime(static_cast<uint32_t>(x.xmotion.time));
                    return;
                case EnterNotify:  // the pointer entering moves it
                case LeaveNotify:
                    stamper_->OnServerTime(static_cast<uint32_t>(x.xcrossing.time));
                    return;
                case PropertyNotify:
                    // Other programs and the window manager change properties too. Those notices
                    // break out of the switch and count as other messages, as do X events of kinds
                    // not listed.
                    if (probeAtom_ == 0 || x.xproperty.atom != probeAtom_) break;
                    stamper_->OnClockProbe(static_cast<uint32_t>(x.xproperty.time),
                                           AudioHostClock::Wall());
                    probeAnswered_ = true;
                    return;
                default:
                    break;
            }
        }
#endif
        (void)msg;
        stamper_->OnOtherMessage();
        return;
    }
    // The time of 0 is a placeholder, replaced below once the event is known to be input; events
    // that translate to nothing are dropped unstamped.
    auto event = SdlInputTranslator::Translate(e, 0, engine::Screen::WindowWidth(),
                                               engine::Screen::WindowHeight());
    if (!event) return;
    event->time = clock_->Stamp(stamper_->Stamp(AudioHostClock::Wall()));
    engine::Input::Enqueue(*event);
}

// Takes the event types from SDL_SYSWMEVENT up. Quit and window events have lower numbers and stay
// queued for Pump, so the window is not resized or closed in the middle of a frame.
void SdlHost::PumpInput() {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_SYSWMEVENT, SDL_LASTEVENT) > 0) TakeInput(e);
}

// Clears `running` on a quit or close request and never sets it, so a stop asked for elsewhere
// survives.
void SdlHost::Pump(bool& running) {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        switch (e.type) {
            case SDL_QUIT:
                running = false;
                break;
            case SDL_WINDOWEVENT:
                view_->OnEvent(e);
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) running = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) engine::WindowFocus::ReportLost();
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) view_->ToggleFullscreen();
                break;
            default:
                break;
        }
        // The cases above do not consume the event: the F11 press that toggles fullscreen is
        // offered to the engine as well.
        TakeInput(e);
    }
}

void SdlHost::WaitForFrame(double deadline, bool& running) {
    FramePacer::WaitUntil(
        deadline,
        [&] {
            Pump(running);
            return running;
        },
        inputFd_);
}

void SdlHost::TakeScreenshots(double now) {
    screenshots_.TakeDue(now);
}

// The X connection's file descriptor, which lets the waits notice arriving input, or -1 when the
// window is not an X11 one.
int SdlHost::InputConnection() const {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window_, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#endif
    return -1;
}

// Changing a property on our own window makes the server answer with a PropertyNotify carrying its
// time. TakeInput pairs that with the wall clock, relating the two clocks.
void SdlHost::ProbeServerClock(double nextFrame, bool& running) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const double now = AudioHostClock::Wall();
    if (now - lastProbe_ < kProbeSeconds) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window_, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    lastProbe_ = now;
    if (probeAtom_ == 0) probeAtom_ = XInternAtom(display, "_LUMIVALE_CLOCK_PROBE", False);
    // Xlib takes 32-bit property data as an array of long, even where long has 64 bits.
    long value = 0;
    XChangeProperty(display, info.info.x11.window, probeAtom_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<unsigned char*>(&value), 1);
    // The request would otherwise sit in Xlib's output buffer while we wait for its answer.
    XFlush(display);
    probeAnswered_ = false;
    if (nextFrame - now > kProbeWaitSeconds) return;  // the wait between frames reads it
    // Too little time is left before the frame, so wait here until TakeInput sets probeAnswered_,
    // the time runs out or the run ends.
    FramePacer::WaitUntil(
        now + kProbeWaitSeconds,
        [&] {
            Pump(running);
            return running && !probeAnswered_;
        },
        inputFd_);
#else
    (void)nextFrame;
    (void)running;
#endif
}

// Seconds per frame: a target of 50 gives 0.02, 0 follows the display's refresh rate (60 if
// unknown), and a negative target gives 0, which Run treats as uncapped.
double SdlHost::FrameInterval() const {
    double fps = options_.targetFps;
    SDL_DisplayMode mode;
    if (fps == 0 && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        fps = mode.refresh_rate;
    if (fps == 0) fps = 60;
    return fps < 0 ? 0 : 1.0 / fps;  // below 0: as fast as frames go
}

int SdlHost::Run() {
    if (!Open()) return 1;
    engine::ResetEngine();
    OnResize();
    renderer_ = std::make_unique<SdlRenderer>(engine::Screen::Width(), engine::Screen::Height(),
                                              options_.assetRoot, options_.renderScale);
    view_->Attach(renderer_.get());
    engine::RenderSystem::Install(renderer_.get());
    engine::Input::Install();
    if (options_.onStart) options_.onStart();

    const double interval = FrameInterval();
    const bool uncapped = interval == 0;
    view_->SendOnlyChanges(interval < kOnlyChangesBelowSeconds);

    const char* driver = SDL_GetCurrentVideoDriver();
    // TakeInput uses stamper_ and clock_ unchecked, so both exist before the hook is added and the
    // first event is pumped.
    stamper_ = std::make_unique<InputStamper>(driver ? driver : "");
    inputFd_ = InputConnection();
    clock_ = std::make_unique<FrameClock>(AudioHostClock::Wall());
    // Input that arrives while the frame updates is read before presenting, not a frame later.
    inputHook_ = engine::FrameLoop::AddHook(engine::FramePhase::Render, [this] { PumpInput(); });
    double nextFrame = AudioHostClock::Wall();
    bool running = true;
    while (running) {
        double wall = AudioHostClock::Wall();
        double delta = clock_->BeginFrame(wall);
        AudioHostClock::Sync(wall, clock_->FrameUnscaled());
        engine::FrameLoop::RunFrame(delta);
        PumpInput();
        Present();
        PumpInput();
        double now = engine::Time::UnscaledSeconds();
        TakeScreenshots(now);
        // The small allowance keeps rounding in the summed time from costing an extra frame.
        if (options_.quitAfterSeconds && now >= *options_.quitAfterSeconds - 1e-9) running = false;
        if (engine::FrameLoop::QuitRequested()) running = false;
        nextFrame += interval;
        // With an interval of 0.02, a frame due at 10.00 that began at 10.05 would be followed by
        // one due at 10.02, already past; it becomes 10.07. One that began at 10.01 keeps 10.02,
        // so small delays do not shift the schedule.
        if (nextFrame < wall) nextFrame = wall + interval;  // behind: no catching up in a burst
        if (uncapped) nextFrame = AudioHostClock::Wall();
        // Sent before the wait, so that the answer can be read during it.
        ProbeServerClock(nextFrame, running);
        WaitForFrame(nextFrame, running);
        // The deadline is already reached when uncapped, so this makes sure quit and window events
        // are still handled every frame.
        if (uncapped) Pump(running);
    }
    // The hook captures `this` and uses the stamper and clock, so it must not outlive the loop.
    engine::FrameLoop::RemoveHook(inputHook_);
    AudioHostClock::Unsync();

    screenshots_.Finish();
    if (options_.onShutdown) options_.onShutdown();
    // The render system holds a plain pointer to renderer_, which Close destroys.
    engine::RenderSystem::Uninstall();
    engine::Input::Uninstall();
    engine::ResetEngine();
    Close();
    return screenshots_.Failed() ? 1 : 0;
}

}  // namespace platform::sdl
