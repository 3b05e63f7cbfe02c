#pragma once
// The "clip-test" scene: every clip side by side, each cycling through its sequences with its
// name and the sequence under it; or one clip with every sequence side by side. For looking at
// the art, in a window or in headless screenshots.
#include <string>
#include <vector>

namespace engine {

class ClipTestScene {
public:
    static constexpr const char* kName = "clip-test";
    static constexpr float kSecondsPerSequence = 2.5f;

    // Registers the scene over `clipNames` (loaded through ClipLibrary). With `only` set, shows
    // that clip alone, one figure per sequence. `backdrop` (a picture path, may be empty; 108
    // pixels a unit) is drawn behind, filling the view.
    static void Register(std::vector<std::string> clipNames, std::string only = {},
                         std::string backdrop = {});
};

}  // namespace engine
