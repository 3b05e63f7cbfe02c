#pragma once
// The engine's renderer on SDL2: draws a frame's draw list with SDL software renderers into an
// off-screen ARGB8888 view surface, so window and headless runs draw the same real pixels. The
// world is drawn first and lit (LightMap), then the UI unlit above it, labels through the text
// drawer in their place in the draw order. Hosts show the surface (window) or keep it (headless);
// screen capture reads it. Main thread only.
//
// The world is drawn at most at 1920x1080 (lower still with a render scale below 1) and scaled
// up smoothly to a larger view, so a 3840x2160 screen costs about what 1920x1080 does; the UI is
// drawn at the view's size. Text stays crisp: while the world is scaled, world labels are drawn
// at the view's size after it, above the world's sprites and in the light where they stand.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/RenderBackend.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/sdl/SoftBlit.h"

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;

namespace engine {
struct DrawItem;
}

namespace platform::sdl {

class LightMap;
class SdlTextureCache;
class TextDrawer;
struct Projection;

struct PixelSize {
    int width = 0, height = 0;
    bool operator==(const PixelSize&) const = default;
};

class SdlRenderer : public engine::RenderBackend {
public:
    static constexpr int kMaxWorldWidth = 1920, kMaxWorldHeight = 1080;
    // Render scales below this are raised to it.
    static constexpr float kMinRenderScale = 0.25f;

    // A view of `width` x `height` pixels; relative sprite paths start at `assetRoot` (empty: the
    // game's asset directory); the world is drawn at `renderScale` (0.25..1) of its capped size.
    // Registers itself as the engine's image-size source and the screen capture source.
    SdlRenderer(int width, int height, std::string assetRoot = "", float renderScale = 1);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Changes the view size; textures are made again on demand. With `drawInto` (not owned, of
    // exactly that size, 32-bit with ARGB8888's layout) the view is drawn straight into it, so a
    // window surface shows it without a copy; the caller keeps it alive until the next Resize.
    void Resize(int width, int height, SDL_Surface* drawInto = nullptr);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The world's pixel size for a view of that size: the view's, capped at 1920x1080 and times
    // the render scale (clamped to kMinRenderScale..1), never larger than the view.
    static PixelSize WorldSizeFor(int viewWidth, int viewHeight, float renderScale);
    PixelSize WorldSize() const { return world_.size; }

    // Draws `frame` into the view surface.
    void Render(const engine::FrameDrawList& frame) override;
    // Clears the view and presents it, drawing nothing (the cost floor of a frame).
    void RenderBare();

    // The view surface as last drawn (ARGB8888).
    SDL_Surface* Surface() const { return view_.surface; }
    // The colour at view pixel (x, y) as 0xRRGGBB (0 outside the view).
    uint32_t PixelAt(int x, int y) const;
    // Frames drawn so far.
    int64_t FrameCount() const { return frames_; }
    SdlTextureCache& Textures() { return *textures_; }

private:
    // A surface drawn into and the software renderer drawing on it.
    struct Target {
        SDL_Surface* surface = nullptr;
        SDL_Renderer* renderer = nullptr;
        PixelSize size;
        bool owned = true;
        bool Create(PixelSize s, SDL_Surface* external = nullptr);
        void Destroy();
    };
    void Create();
    void Destroy();
    bool WorldIsScaled() const { return world_.surface != nullptr; }
    void Clear(Target& t, const engine::FrameDrawList& frame);
    // Fills the whole target with one ARGB colour, as SDL_RenderClear would.
    static void Fill(Target& t, uint32_t argb);
    // Fills a rectangle of target pixels with one opaque colour, as SDL_RenderFillRectF would.
    static void FillRect(Target& t, const SDL_FRect& rect, uint32_t argb);
    // Pixels [x0, x1) x [y0, y1) of `t`, clipped already, filled with plain stores.
    static void FillRows(Target& t, int x0, int y0, int x1, int y1, uint32_t argb);
    // Clears `t` now if its clear is still pending this frame.
    void EnsureCleared(Target& t);
    void DrawWorld(const engine::FrameDrawList& frame);
    // `lit`: the light map was built this frame (labels take its light).
    void DrawLabelsOverScaledWorld(const engine::FrameDrawList& frame, const Projection& world,
                                   bool lit);
    void DrawUI(const engine::FrameDrawList& frame);
    void DrawItem(const engine::DrawItem& item, const Projection& p, Target& t);
    void DrawLabel(const engine::DrawItem& item, const Projection& p, engine::Color light);
    void BlitClipped(const SdlTextureCache::Entry& entry, int x, int y, BlitTint tint, Target& t);

    int width_, height_;
    float renderScale_;
    std::string assetRoot_;
    SDL_Surface* external_ = nullptr;  // the view's surface when drawn into someone else's
    Target view_;
    Target world_;  // only while the world is drawn smaller than the view
    std::unique_ptr<SdlTextureCache> textures_;
    std::unique_ptr<TextDrawer> text_;
    std::unique_ptr<LightMap> light_;
    std::vector<const engine::DrawItem*> deferredLabels_;
    struct PendingClear {
        Target* target = nullptr;
        const engine::FrameDrawList* frame = nullptr;
    } pendingClear_;
    int64_t frames_ = 0;
};

}  // namespace platform::sdl
