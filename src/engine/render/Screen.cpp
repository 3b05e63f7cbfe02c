/*
 * Holds the window size and the 16:9 view derived from it. SetWindowSize updates both together,
 * and the other queries read that shared state without locking, while LetterboxFor is a pure
 * calculation.
 */
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct State {
    int windowWidth = 1280, windowHeight = 720;
    Rect viewport{0, 0, 1280, 720};
};
State gScreen;
}  // namespace

int Screen::Width() {
    return static_cast<int>(gScreen.viewport.width);
}
int Screen::Height() {
    return static_cast<int>(gScreen.viewport.height);
}
int Screen::WindowWidth() {
    return gScreen.windowWidth;
}
int Screen::WindowHeight() {
    return gScreen.windowHeight;
}
Rect Screen::Viewport() {
    return gScreen.viewport;
}

void Screen::SetWindowSize(int width, int height) {
    // A zero or negative size becomes 1, so the view never has an empty side.
    gScreen.windowWidth = std::max(1, width);
    gScreen.windowHeight = std::max(1, height);
    gScreen.viewport = LetterboxFor(gScreen.windowWidth, gScreen.windowHeight);
}

Rect Screen::LetterboxFor(int windowWidth, int windowHeight) {
    int w = std::max(1, windowWidth), h = std::max(1, windowHeight);
    // Width-limited when the window is narrower than 16:9, else height-limited.
    int vw = w, vh = static_cast<int>(std::lround(w * 9.0 / 16.0));
    // A 1000x500 window first gives height 563, which is too tall, so height becomes 500 and width
    // 889. Integer halving then puts the view at x 55, leaving 56 pixels on the right.
    if (vh > h) {
        vh = h;
        vw = static_cast<int>(std::lround(h * 16.0 / 9.0));
    }
    vw = std::clamp(vw, 1, w);
    vh = std::clamp(vh, 1, h);
    return {static_cast<float>((w - vw) / 2), static_cast<float>((h - vh) / 2),
            static_cast<float>(vw), static_cast<float>(vh)};
}

// With a left bar of 55 pixels, window x 40 becomes -15.
Vector2 Screen::WindowToView(Vector2 window) {
    return {window.x - gScreen.viewport.x, window.y - gScreen.viewport.y};
}

}  // namespace engine
