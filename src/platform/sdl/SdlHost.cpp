#include "platform/sdl/SdlHost.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/input/WindowFocus.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Screen.h"
#include "platform/ScreenCapture.h"
#include "platform/sdl/FrameClock.h"
#include "platform/sdl/SdlInputTranslator.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/WindowView.h"

namespace platform::sdl {
namespace {
double WallSeconds() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}
}  // namespace

SdlHost::SdlHost(const HostOptions& options)
    : options_(options), screenshots_(options.screenshots) {}

SdlHost::~SdlHost() {
    Close();
}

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
    Uint32 flags = SDL_WINDOW_RESIZABLE | (options_.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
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

void SdlHost::Pump(bool& running) {
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        double wall = WallSeconds();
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
        auto event = SdlInputTranslator::Translate(e, 0, engine::Screen::WindowWidth(),
                                                   engine::Screen::WindowHeight());
        if (event) pending_.push_back({*event, wall});
    }
}

void SdlHost::TakeScreenshots(double now) {
    screenshots_.TakeDue(now);
}

int SdlHost::Run() {
    if (!Open()) return 1;
    engine::ResetEngine();
    OnResize();
    renderer_ = std::make_unique<SdlRenderer>(engine::Screen::Width(), engine::Screen::Height(),
                                              options_.assetRoot, options_.renderScale);
    engine::RenderSystem::Install(renderer_.get());
    engine::Input::Install();
    if (options_.onStart) options_.onStart();

    double fps = options_.targetFps;
    SDL_DisplayMode mode;
    if (fps <= 0 && SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
        fps = mode.refresh_rate;
    if (fps <= 0) fps = 60;
    const double interval = 1.0 / fps;

    FrameClock clock(WallSeconds());
    double nextFrame = WallSeconds();
    bool running = true;
    while (running) {
        double wall = WallSeconds();
        if (wall >= nextFrame) {
            double delta = clock.BeginFrame(wall);
            for (auto& p : pending_) {
                p.event.time = clock.Stamp(p.wall);
                engine::Input::Enqueue(p.event);
            }
            pending_.clear();
            engine::FrameLoop::RunFrame(delta);
            Present();
            double now = engine::Time::UnscaledSeconds();
            TakeScreenshots(now);
            if (options_.quitAfterSeconds && now >= *options_.quitAfterSeconds - 1e-9)
                running = false;
            if (engine::FrameLoop::QuitRequested()) running = false;
            nextFrame += interval;
            if (nextFrame < wall) nextFrame = wall + interval;  // behind: no catching up in a burst
        }
        Pump(running);
        double left = nextFrame - WallSeconds();
        if (left > 0.0007)
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        else if (left > 0)
            std::this_thread::yield();
    }

    screenshots_.Finish();
    if (options_.onShutdown) options_.onShutdown();
    engine::RenderSystem::Uninstall();
    engine::Input::Uninstall();
    engine::ResetEngine();
    Close();
    return screenshots_.Failed() ? 1 : 0;
}

}  // namespace platform::sdl
