#pragma once
// The game's view in a real window: it follows the size the window really has and shows the
// renderer's view surface letter-boxed in it, clearing only the bars around it. Where the view
// fills the window 1:1 the renderer draws straight into the window's surface, so presenting copies
// nothing on this side. At high frame rates only the bands of the window that changed since the
// last frame are sent to the display server (the whole window after a size change, a repaint
// request, and every kWholeEvery frames), so the server copies less and sits busy for less of
// each frame.
//
// SDL's idea of a window's size can be wrong: without a window manager, a request for full
// screen (or for any size) is simply not carried out, yet SDL reports, and hands out a surface
// of, the requested size, so the picture is cut off. After every size event and full-screen
// toggle the view asks the window system what the window really is for a short while, brings
// SDL back to that size (leaving a full screen that was refused) and lays the view out in it.
// Main thread only.
#include <array>
#include <functional>
#include <optional>

#include "engine/core/Math.h"
#include "engine/render/RectTransform.h"
#include "platform/sdl/ChangedBands.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace platform::sdl {

class SdlRenderer;

// The view's place in a window of a given size and the bars around it (window pixels, y down).
struct WindowLayout {
    engine::Rect view;
    std::array<engine::Rect, 4> bars{};
    int barCount = 0;

    static WindowLayout For(int windowWidth, int windowHeight);
};

class WindowView {
public:
    // The window system's answer to "how big is this window really", when it can give one.
    struct Size {
        int width = 0, height = 0;
    };
    using RealSize = std::function<std::optional<Size>(SDL_Window*)>;
    // Frames after a size event or a toggle during which the real size is checked.
    static constexpr int kCheckFrames = 30;
    // Frames between two sends of the whole window, in case a change was not seen.
    static constexpr int kWholeEvery = 120;

    // `window` is not owned; `realSize` defaults to asking X11 (nothing elsewhere).
    explicit WindowView(SDL_Window* window, RealSize realSize = nullptr);
    ~WindowView();
    WindowView(const WindowView&) = delete;
    WindowView& operator=(const WindowView&) = delete;

    // The renderer whose view is shown (resized to the view as the window changes); may be null.
    // It must outlive the view or be detached (null) first.
    void Attach(SdlRenderer* renderer);
    // Re-reads the window's surface and lays the view out in it (screen size, renderer size, and
    // whether the renderer draws into the window's surface).
    void Follow();
    // True while the renderer draws straight into the window's surface.
    bool DrawsIntoWindow() const;
    // Handles a window event that may change the size: follows it, and checks the real size over
    // the next frames. A repaint request sends the whole window next time. Others are ignored.
    void OnEvent(const SDL_Event& e);
    // F11: toggles desktop full screen, then follows what the window system made of it.
    void ToggleFullscreen();
    // Shows the renderer's last frame. Returns false (and follows the new size) when the window's
    // surface changed since the last layout: that frame was drawn for another size.
    bool Present();
    // Whether Present sends only what changed (off at first). Finding it reads the whole frame: at
    // 60 fps that costs this process about what it saves the server; at high rates the server would
    // spend most of its time copying whole frames, and stamps input late while it does.
    void SendOnlyChanges(bool on);
    // The rectangles the last Present sent (window pixels); empty when nothing changed.
    const std::vector<PixelRect>& LastSent() const { return sent_; }

private:
    void CheckRealSize(bool last);
    // A surface of the view's pixel format over the pixels of `window`, where their byte layouts
    // agree; null otherwise.
    static SDL_Surface* ViewLayoutOver(SDL_Surface* window);
    // Sends what changed in the window's surface to the display server.
    void SendChanges(SDL_Surface* window);

    SDL_Window* window_;
    RealSize realSize_;
    SdlRenderer* renderer_ = nullptr;
    int checksLeft_ = 0;
    SDL_Surface* windowSurface_ = nullptr;  // the window surface the layout was made for
    SDL_Surface* windowView_ = nullptr;     // ViewLayoutOver(windowSurface_) (owned)
    ChangedBands changes_;
    int framesSinceWhole_ = 0;
    bool repaint_ = true;
    bool onlyChanges_ = false;
    std::vector<PixelRect> sent_;
};

}  // namespace platform::sdl
