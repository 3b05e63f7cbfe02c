// The view in a real window (SDL's dummy video driver): the letter-box in the surface the window
// has, size events through the host's own path, bars cleared around the view, a view that fills
// the window drawn straight into its surface, and a size the window system did not grant mended.
#include "platform/sdl/WindowView.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "platform/sdl/SdlRenderer.h"

using platform::sdl::WindowLayout;
using platform::sdl::WindowView;

namespace {

TEST(WindowLayoutTest, ViewIsLetterBoxedInTheSurfaceWithBarsAroundIt) {
    struct Case {
        int w, h;
        engine::Rect view;
        int bars;
    };
    const Case cases[] = {
        {1280, 720, {0, 0, 1280, 720}, 0},
        {900, 700, {0, 97, 900, 506}, 2},     // a surface other than the 1280x720 asked for
        {1600, 700, {178, 0, 1244, 700}, 2},  // wider than 16:9: bars left and right
        {1281, 721, {0, 0, 1281, 721}, 0},    // rounding keeps a whole-pixel view
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        WindowLayout l = WindowLayout::For(c.w, c.h);
        EXPECT_EQ(l.view.x, c.view.x);
        EXPECT_EQ(l.view.y, c.view.y);
        EXPECT_EQ(l.view.width, c.view.width);
        EXPECT_EQ(l.view.height, c.view.height);
        ASSERT_EQ(l.barCount, c.bars);
        // View and bars tile the window exactly.
        double area = l.view.width * l.view.height;
        for (int i = 0; i < l.barCount; ++i) area += l.bars[i].width * l.bars[i].height;
        EXPECT_EQ(area, static_cast<double>(c.w) * c.h);
    }
}

class WindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("test", 0, 0, 1280, 720, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        engine::Screen::SetWindowSize(1280, 720);
    }
    void PumpInto(WindowView& view) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) view.OnEvent(e);
    }
    static uint32_t WindowPixel(SDL_Surface* s, int x, int y) {
        return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x] & 0xffffffu;
    }
    SDL_Window* window = nullptr;
};

TEST_F(WindowViewTest, SizeEventLetterBoxesIntoTheNewSurfaceAndClearsOnlyTheBars) {
    platform::sdl::SdlRenderer renderer(1280, 720);
    WindowView view(window, [](SDL_Window*) { return std::nullopt; });
    view.Attach(&renderer);
    EXPECT_EQ(engine::Screen::WindowWidth(), 1280);

    SDL_SetWindowSize(window, 900, 700);
    PumpInto(view);
    EXPECT_EQ(engine::Screen::WindowWidth(), 900);
    EXPECT_EQ(engine::Screen::WindowHeight(), 700);
    EXPECT_EQ(engine::Screen::Viewport().y, 97);
    EXPECT_EQ(renderer.Width(), 900);
    EXPECT_EQ(renderer.Height(), 506);

    engine::FrameDrawList frame;
    frame.background = {0, 0, 1, 1};
    renderer.Render(frame);
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    ASSERT_EQ(surface->w, 900);
    SDL_FillRect(surface, nullptr,
                 SDL_MapRGB(surface->format, 200, 100, 50));  // last frame's leftovers
    ASSERT_TRUE(view.Present());
    EXPECT_EQ(WindowPixel(surface, 450, 10), 0u);          // bar above
    EXPECT_EQ(WindowPixel(surface, 450, 690), 0u);         // bar below
    EXPECT_EQ(WindowPixel(surface, 450, 350), 0x0000ffu);  // the view
    EXPECT_EQ(WindowPixel(surface, 0, 97), 0x0000ffu);
    EXPECT_EQ(WindowPixel(surface, 899, 602), 0x0000ffu);
}

TEST_F(WindowViewTest, ViewThatFillsTheWindowIsDrawnStraightIntoItsSurface) {
    platform::sdl::SdlRenderer renderer(1280, 720);
    WindowView view(window, [](SDL_Window*) { return std::nullopt; });
    view.Attach(&renderer);
    engine::FrameDrawList frame;
    struct Step {
        int w, h;
        bool direct;
        uint32_t colour;
    };
    // 1:1 at two sizes, then letter-boxed (copied, bars cleared), then 1:1 again.
    const Step steps[] = {{1280, 720, true, 0x00ff00u},
                          {1600, 900, true, 0xff0000u},
                          {900, 700, false, 0x0000ffu},
                          {1280, 720, true, 0xffffffu}};
    for (const Step& s : steps) {
        SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
        SDL_SetWindowSize(window, s.w, s.h);
        PumpInto(view);
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        ASSERT_EQ(surface->w, s.w);
        EXPECT_EQ(view.DrawsIntoWindow(), s.direct);
        EXPECT_EQ(renderer.Surface()->pixels == surface->pixels, s.direct);
        frame.background = {((s.colour >> 16) & 255) / 255.0f, ((s.colour >> 8) & 255) / 255.0f,
                            (s.colour & 255) / 255.0f, 1};
        renderer.Render(frame);
        ASSERT_TRUE(view.Present());
        EXPECT_EQ(WindowPixel(surface, s.w / 2, s.h / 2), s.colour);
        EXPECT_EQ(WindowPixel(surface, s.w - 1, s.h - 1), s.direct ? s.colour : 0u);
        EXPECT_EQ(renderer.PixelAt(0, 0), s.colour);
    }
}

TEST_F(WindowViewTest, NewWindowSurfaceOfTheSameSizeIsFollowedBeforeTheNextFrame) {
    platform::sdl::SdlRenderer renderer(1280, 720);
    WindowView view(window, [](SDL_Window*) { return std::nullopt; });
    view.Attach(&renderer);
    ASSERT_TRUE(view.DrawsIntoWindow());
    // A size event SDL's host never hands to the view (read inside a frame): the window's surface
    // is made again, freeing the pixels the renderer draws into.
    SDL_SetWindowSize(window, 1600, 900);
    SDL_SetWindowSize(window, 1280, 720);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    engine::FrameDrawList frame;
    frame.background = {1, 0, 0, 1};
    renderer.Render(frame);
    EXPECT_FALSE(view.Present());  // that frame went into the old pixels
    SDL_Surface* surface = SDL_GetWindowSurface(window);
    EXPECT_EQ(renderer.Surface()->pixels, surface->pixels);
    renderer.Render(frame);
    ASSERT_TRUE(view.Present());
    EXPECT_EQ(WindowPixel(surface, 640, 360), 0xff0000u);
}

TEST_F(WindowViewTest, SendsOnlyWhatChangedAndTheWholeWindowOnARepaintRequest) {
    platform::sdl::SdlRenderer renderer(1280, 720);
    WindowView view(window, [](SDL_Window*) { return std::nullopt; });
    view.Attach(&renderer);
    using platform::sdl::PixelRect;
    const std::vector<PixelRect> whole{{0, 0, 1280, 720}};
    engine::FrameDrawList frame;
    frame.background = {0, 0, 1, 1};
    for (int i = 0; i < 2; ++i) {  // at first every frame goes whole
        renderer.Render(frame);
        ASSERT_TRUE(view.Present());
        EXPECT_EQ(view.LastSent(), whole);
    }
    view.SendOnlyChanges(true);
    renderer.Render(frame);
    ASSERT_TRUE(view.Present());
    EXPECT_EQ(view.LastSent(), whole);  // the first frame compared
    renderer.Render(frame);
    ASSERT_TRUE(view.Present());
    EXPECT_TRUE(view.LastSent().empty());
    SDL_Event exposed{};
    exposed.type = SDL_WINDOWEVENT;
    exposed.window.event = SDL_WINDOWEVENT_EXPOSED;
    view.OnEvent(exposed);
    renderer.Render(frame);
    ASSERT_TRUE(view.Present());
    EXPECT_EQ(view.LastSent(), whole);
    // And now and then in any case.
    int wholeSends = 0;
    for (int i = 0; i < WindowView::kWholeEvery; ++i) {
        renderer.Render(frame);
        view.Present();
        wholeSends += view.LastSent() == whole;
    }
    EXPECT_EQ(wholeSends, 1);
}

TEST_F(WindowViewTest, SizeTheWindowSystemDidNotGrantIsMendedAfterTheCheckFrames) {
    // The window system keeps the window at 900x700 whatever SDL asks for, full screen included.
    WindowView view(window, [](SDL_Window*) {
        return std::optional<WindowView::Size>({900, 700});
    });
    view.Attach(nullptr);
    view.ToggleFullscreen();
    PumpInto(view);
    ASSERT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    for (int i = 0; i + 1 < WindowView::kCheckFrames; ++i) view.Present();
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);  // still waiting for it
    view.Present();
    PumpInto(view);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 700);
    EXPECT_EQ(engine::Screen::WindowWidth(), 900);
    EXPECT_EQ(engine::Screen::Viewport().height, 506);
}

}  // namespace
