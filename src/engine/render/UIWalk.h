#pragma once
// Visits the graphics of every canvas in draw order: canvases by sorting order (stable in scene
// order, the persistent scene last), each canvas's subtree depth-first, components in the order
// they were added. Only active objects and enabled graphics are visited. Drawing and pointer
// hit-testing both walk this way, so what is on top is what takes the hit.
#include <functional>

namespace engine {

class Canvas;
class Graphic;

struct UIVisit {
    Graphic& graphic;
    const Canvas& canvas;
    float groupAlpha;      // product of the canvas groups above (and on) the graphic's object
    bool raycastsAllowed;  // no canvas group above lets hits through
};

class UIWalk {
public:
    static void ForEachGraphic(const std::function<void(const UIVisit&)>& visit);
};

}  // namespace engine
