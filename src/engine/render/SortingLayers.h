#pragma once
// Named sorting layers of world graphics, drawn back to front in their order. The engine knows
// "Background", "Default" and "Foreground"; a game adds its own with Add. Unknown names sort as
// "Default", so a misspelt layer still draws.
#include <string>
#include <vector>

namespace engine {

class SortingLayers {
public:
    // The draw rank of layer `name` (higher draws later, above).
    static int Rank(const std::string& name);
    // Appends a layer above every existing one; known names are left where they are.
    static void Add(const std::string& name);
    // The layer names, back to front.
    static const std::vector<std::string>& Names();
};

}  // namespace engine
