#pragma once
// The game's screen: a 16:9 view letter-boxed (or pillar-boxed) inside the window. The host
// reports the window size; everyone else reads the view. Width and Height are the view's pixels,
// the size of a screenshot.
#include "engine/render/RectTransform.h"

namespace engine {

class Screen {
public:
    // View width and height in pixels.
    static int Width();
    static int Height();
    // Window size in pixels.
    static int WindowWidth();
    static int WindowHeight();
    // The view inside the window (x, y: top-left corner in window pixels, y down).
    static Rect Viewport();
    // Host side: the window (or off-screen target) is now this big.
    static void SetWindowSize(int width, int height);
    // The largest 16:9 rectangle centred in a window of that size, in whole pixels.
    static Rect LetterboxFor(int windowWidth, int windowHeight);
    // Window pixels to view pixels (may fall outside the view, on the bars).
    static Vector2 WindowToView(Vector2 window);
};

}  // namespace engine
