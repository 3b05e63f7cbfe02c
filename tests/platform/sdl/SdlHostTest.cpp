// The window host end to end on SDL's dummy video driver: what the renderer drew reaches the
// window, letter-boxed, for a few real frames.
#include "platform/sdl/SdlHost.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace {

TEST(SdlHostTest, TheRenderersFrameReachesTheWindow) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    platform::HostOptions o;
    o.width = 640;
    o.height = 400;  // taller than 16:9: bars above and below
    o.quitAfterSeconds = 0.05;
    o.targetFps = 120;
    o.onStart = [] {
        engine::SceneObject::Create("Camera").AddComponent<engine::Camera>().SetBackgroundColor(
            {1, 0, 0, 1});
    };
    uint32_t middle = 0, bar = 1;
    o.onShutdown = [&] {
        // The host's window is the one SDL knows; its surface holds the last frame shown.
        for (Uint32 id = 1; id < 64; ++id)
            if (SDL_Window* w = SDL_GetWindowFromID(id)) {
                SDL_Surface* s = SDL_GetWindowSurface(w);
                auto at = [s](int x, int y) {
                    return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] &
                           0xffffffu;
                };
                middle = at(320, 200);
                bar = at(320, 5);
            }
    };
    platform::sdl::SdlHost host(o);
    ASSERT_EQ(host.Run(), 0);
    EXPECT_EQ(middle, 0xff0000u);
    EXPECT_EQ(bar, 0u);
}

}  // namespace
