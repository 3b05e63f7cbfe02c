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

WindowView::~WindowView() {
    // The renderer (still alive: it outlives its view) must not keep drawing into these pixels.
    if (DrawsIntoWindow()) renderer_->Resize(renderer_->Width(), renderer_->Height());
    if (windowView_) SDL_FreeSurface(windowView_);
}

void WindowView::Attach(SdlRenderer* renderer) {
    renderer_ = renderer;
    Follow();
}

SDL_Surface* WindowView::ViewLayoutOver(SDL_Surface* window) {
    const SDL_PixelFormat* f = window->format;
    // The view is ARGB8888; a window of the same byte layout shows it as it is (an X server of
    // depth 24 ignores the top byte, which the view uses to mark what lights never reach), and a
    // copy into it is a plain copy of rows rather than a conversion of every pixel.
    const bool sameLayout = f->BytesPerPixel == 4 && f->Rmask == 0xff0000u && f->Gmask == 0xff00u &&
                            f->Bmask == 0xffu && (f->Amask == 0 || f->Amask == 0xff000000u);
    if (!sameLayout || !window->pixels) return nullptr;
    return SDL_CreateRGBSurfaceWithFormatFrom(window->pixels, window->w, window->h, 32,
                                              window->pitch, SDL_PIXELFORMAT_ARGB8888);
}

void WindowView::Follow() {
    int w = 0, h = 0;
    windowSurface_ = SDL_GetWindowSurface(window_);
    if (windowSurface_) {
        w = windowSurface_->w;
        h = windowSurface_->h;
    } else {
        SDL_GetWindowSize(window_, &w, &h);
    }
    engine::Screen::SetWindowSize(w, h);
    repaint_ = true;  // a new surface: the server's copy of the window is not ours any more
    if (!renderer_) return;
    SDL_Surface* over = windowSurface_ ? ViewLayoutOver(windowSurface_) : nullptr;
    // Drawn straight into the window where the view fills it (no bars); the renderer refuses a
    // surface of another size.
    const bool fills = WindowLayout::For(w, h).barCount == 0;
    renderer_->Resize(engine::Screen::Width(), engine::Screen::Height(), fills ? over : nullptr);
    // The renderer no longer draws into the old one.
    if (windowView_) SDL_FreeSurface(windowView_);
    windowView_ = over;
}

bool WindowView::DrawsIntoWindow() const {
    return renderer_ && windowView_ && renderer_->Surface() == windowView_;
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
        case SDL_WINDOWEVENT_EXPOSED:
            repaint_ = true;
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
    // A new window surface (SDL makes one after any size event, even to the same size) frees the
    // pixels the renderer drew into; the next frame is drawn into the new one.
    const bool stale =
        windowView_ && (window != windowSurface_ || window->pixels != windowView_->pixels);
    if (stale || window->w != engine::Screen::WindowWidth() ||
        window->h != engine::Screen::WindowHeight()) {
        Follow();
        return false;
    }
    if (DrawsIntoWindow()) {
        SendChanges(window);
        return true;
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
    SDL_BlitSurface(view, nullptr, windowView_ ? windowView_ : window, &dst);
    SendChanges(window);
    return true;
}

void WindowView::SendOnlyChanges(bool on) {
    if (on && !onlyChanges_) repaint_ = true;  // the kept hashes are of some older frame
    onlyChanges_ = on;
}

void WindowView::SendChanges(SDL_Surface* window) {
    if (!onlyChanges_) {
        sent_.assign(1, {0, 0, window->w, window->h});
        SDL_UpdateWindowSurface(window_);
        return;
    }
    const bool whole = repaint_ || ++framesSinceWhole_ >= kWholeEvery ||
                       window->format->BytesPerPixel != 4 || SDL_MUSTLOCK(window);
    if (whole) framesSinceWhole_ = 0;
    repaint_ = false;
    sent_ = changes_.Compare(static_cast<const uint32_t*>(window->pixels), window->pitch, window->w,
                             window->h, whole);
    if (sent_.empty()) return;  // the server already shows this frame
    std::vector<SDL_Rect> rects;
    rects.reserve(sent_.size());
    for (const PixelRect& r : sent_) rects.push_back({r.x, r.y, r.width, r.height});
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

}  // namespace platform::sdl
