#pragma once
// The look of the screens that open over the main scene (pause, settings, calibration): the
// whole view dimmed, a box in the middle, and the colours they share with the title.
#include "engine/core/Math.h"

namespace engine {
class Scene;
class SceneObject;
}  // namespace engine

class ModalPanel {
public:
    static constexpr engine::Color kGold{1, 0.78f, 0.3f, 1};
    static constexpr engine::Color kButton{0.86f, 0.36f, 0.3f, 1};
    static constexpr engine::Color kButtonQuiet{0.3f, 0.26f, 0.46f, 1};
    static constexpr engine::Color kBox{0.14f, 0.1f, 0.22f, 0.97f};
    static constexpr engine::Color kDim{0, 0, 0, 0.7f};

    // A new inactive object `name` on the scene's canvas: a dim over the whole view that takes
    // every pointer (nothing under it can be pressed) and a box of `boxSize` in the middle.
    static engine::SceneObject& Build(engine::Scene& scene, const char* name,
                                      engine::Vector2 boxSize);
};
