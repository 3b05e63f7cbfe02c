#pragma once
// Helpers for checking the affine blit's loops against each other.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/sdl/AffineBlit.h"
#include "platform/sdl/WideLoops.h"

// Runs `check` with the 256-bit loop (where the processor has it) and with the two-pixel loop
// other processors run.
inline void OnBothLoops(const std::function<void()>& check) {
    for (bool wide : {true, false}) {
        SCOPED_TRACE(wide ? "256-bit loop" : "two-pixel loop");
        platform::sdl::AllowWideLoops(wide);
        check();
    }
    platform::sdl::AllowWideLoops(true);
}

// Varied opaque pixels for a square view `size` wide, the same every time.
inline std::vector<uint32_t> VariedView(int size) {
    std::vector<uint32_t> view;
    for (int i = 0; i < size * size; ++i)
        view.push_back(0xff000000u | static_cast<uint32_t>(i * 2654435761u >> 8));
    return view;
}

// `source` drawn at `placement` over the same varied pixels of a square view `size` wide, with
// the shortcuts off (first) and on (second).
inline std::array<std::vector<uint32_t>, 2> DrawWithAndWithoutShortcuts(
    const platform::sdl::AffineSource& source, const platform::sdl::AffinePlacement& placement,
    int size, platform::sdl::ClipRect clip, platform::sdl::BlitTint tint) {
    std::array<std::vector<uint32_t>, 2> views;
    for (int shortcuts = 0; shortcuts < 2; ++shortcuts) {
        platform::sdl::AllowAffineShortcuts(shortcuts != 0);
        auto& view = views[static_cast<size_t>(shortcuts)];
        view = VariedView(size);
        platform::sdl::AffineBlit(source, placement, view.data(), size * 4, clip, tint);
    }
    platform::sdl::AllowAffineShortcuts(true);
    return views;
}

// Whether `source` shows up to its every edge: then the loops with and without the shortcuts,
// which skip the empty margins, start their rows and groups at the same pixels.
inline bool VisibleBoxIsWhole(const platform::sdl::AffineSource& source) {
    return source.visibleX0 == 0 && source.visibleY0 == 0 && source.visibleX1 == source.width &&
           source.visibleY1 == source.height;
}

// A named placement and the clip it is drawn in, for tables of cases.
struct PlacementCase {
    const char* name;
    platform::sdl::AffinePlacement placement;
    platform::sdl::ClipRect clip;
};
