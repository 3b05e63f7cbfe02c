#pragma once
// The engine's renderer on SDL2: draws a frame's draw list with an SDL software renderer into an
// off-screen ARGB8888 view surface, so window and headless runs draw the same real pixels. The
// world is drawn first and lit (LightMap), then the UI unlit above it, labels through the text
// drawer in their place in the draw order. Hosts show the surface (window) or keep it (headless);
// screen capture reads it. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/RenderBackend.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/sdl/SoftBlit.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
struct DrawItem;
}

namespace platform::sdl {

class LightMap;
class SdlTextureCache;
class TextDrawer;

class SdlRenderer : public engine::RenderBackend {
public:
    // A view of `width` x `height` pixels; relative sprite paths start at `assetRoot` (empty: the
    // game's asset directory). Registers itself as the engine's image-size source and the screen
    // capture source.
    SdlRenderer(int width, int height, std::string assetRoot = "");
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Changes the view size; textures are made again on demand.
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Draws `frame` into the view surface.
    void Render(const engine::FrameDrawList& frame) override;
    // Clears the view and presents it, drawing nothing (the cost floor of a frame).
    void RenderBare();

    // The view surface as last drawn (ARGB8888).
    SDL_Surface* Surface() const { return surface_; }
    // The colour at view pixel (x, y) as 0xRRGGBB (0 outside the view).
    uint32_t PixelAt(int x, int y) const;
    // Frames drawn so far.
    int64_t FrameCount() const { return frames_; }
    SdlTextureCache& Textures() { return *textures_; }

private:
    void Create();
    void Destroy();
    void DrawWorld(const engine::FrameDrawList& frame);
    void DrawUI(const engine::FrameDrawList& frame);
    void DrawItem(const engine::DrawItem& item, const struct Projection& p);
    void BlitClipped(const SdlTextureCache::Entry& entry, int x, int y, BlitTint tint);

    int width_, height_;
    std::string assetRoot_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlTextureCache> textures_;
    std::unique_ptr<TextDrawer> text_;
    std::unique_ptr<LightMap> light_;
    int64_t frames_ = 0;
};

}  // namespace platform::sdl
