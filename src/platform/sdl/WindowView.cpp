#include "platform/sdl/WindowView.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "platform/sdl/SdlRenderer.h"

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xlib.h>
#endif

namespace platform::sdl {
namespace {

std::optional<WindowView::Size> WindowSystemSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    XWindowAttributes a;
    if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a)) return std::nullopt;
    return WindowView::Size{a.width, a.height};
#else
    (void)window;
    return std::nullopt;
#endif
}

bool IsFullscreen(SDL_Window* window) {
    return SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
}

}  // namespace

WindowLayout WindowLayout::For(int windowWidth, int windowHeight) {
    WindowLayout out;
    const float w = static_cast<float>(std::max(1, windowWidth)),
                h = static_cast<float>(std::max(1, windowHeight));
    out.view = engine::Screen::LetterboxFor(windowWidth, windowHeight);
    const engine::Rect& v = out.view;
    auto add = [&out](engine::Rect r) {
        if (r.width > 0 && r.height > 0) out.bars[out.barCount++] = r;
    };
    add({0, 0, w, v.y});                                     // above
    add({0, v.y + v.height, w, h - v.y - v.height});         // below
    add({0, v.y, v.x, v.height});                            // left
    add({v.x + v.width, v.y, w - v.x - v.width, v.height});  // right
    return out;
}

WindowView::WindowView(SDL_Window* window, RealSize realSize)
    : window_(window), realSize_(realSize ? std::move(realSize) : RealSize(WindowSystemSize)) {
    // The window system may not give the size asked for at the start either.
    checksLeft_ = kCheckFrames;
}

void WindowView::Attach(SdlRenderer* renderer) {
    renderer_ = renderer;
    Follow();
}

void WindowView::Follow() {
    int w = 0, h = 0;
    if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        w = surface->w;
        h = surface->h;
    } else {
        SDL_GetWindowSize(window_, &w, &h);
    }
    engine::Screen::SetWindowSize(w, h);
    if (renderer_) renderer_->Resize(engine::Screen::Width(), engine::Screen::Height());
}

void WindowView::OnEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            Follow();
            checksLeft_ = kCheckFrames;
            break;
        default:
            break;
    }
}

void WindowView::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window_, IsFullscreen(window_) ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    Follow();
    checksLeft_ = kCheckFrames;
}

void WindowView::CheckRealSize(bool last) {
    std::optional<Size> real = realSize_(window_);
    if (!real || real->width <= 0 || real->height <= 0) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    // A window manager may still be carrying a change out: act on a difference that lasted.
    if ((real->width == w && real->height == h) || !last) return;
    std::string size = std::to_string(real->width) + "x" + std::to_string(real->height);
    if (IsFullscreen(window_)) {
        engine::Log::Write("window: full screen was not granted; staying in a window of " + size);
        SDL_SetWindowFullscreen(window_, 0);
    } else {
        engine::Log::Write("window: the window is " + size + ", not the " + std::to_string(w) +
                           "x" + std::to_string(h) + " asked for; drawing for " + size);
    }
    SDL_SetWindowSize(window_, real->width, real->height);
    Follow();
}

bool WindowView::Present() {
    if (checksLeft_ > 0) {
        --checksLeft_;
        CheckRealSize(checksLeft_ == 0);
    }
    SDL_Surface* window = SDL_GetWindowSurface(window_);
    SDL_Surface* view = renderer_ ? renderer_->Surface() : nullptr;
    if (!window || !view) return false;
    if (window->w != engine::Screen::WindowWidth() || window->h != engine::Screen::WindowHeight()) {
        Follow();
        return false;
    }
    const WindowLayout layout = WindowLayout::For(window->w, window->h);
    auto toSdl = [](const engine::Rect& r) {
        return SDL_Rect{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                        static_cast<int>(r.height)};
    };
    // The view covers its rectangle: only the bars need clearing.
    const Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
    for (int i = 0; i < layout.barCount; ++i) {
        SDL_Rect bar = toSdl(layout.bars[i]);
        SDL_FillRect(window, &bar, black);
    }
    SDL_Rect dst = toSdl(layout.view);
    SDL_SetSurfaceBlendMode(view, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(view, nullptr, window, &dst);
    SDL_UpdateWindowSurface(window_);
    return true;
}

}  // namespace platform::sdl
