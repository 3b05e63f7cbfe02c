/*
 * Draws a frame's items into pixels, mixing SDL's queued software rendering with direct writes
 * into the same surface. Render puts the camera's world down first, either in the view or in a
 * smaller target that is then scaled up into it, and the UI over that. Both lists go through
 * DrawItem, which picks a fill, an SDL shape, a pixel-for-pixel copy or an affine copy. Since SDL
 * queues its drawing, code here that writes pixels itself flushes the renderer first, or the draw
 * order would break. The clear of a camera's target waits in pendingClear_ until a drawing needs
 * it.
 */
#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>
#include <emmintrin.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageSizes.h"
#include "platform/ScreenCapture.h"
#include "platform/sdl/AffineBlit.h"
#include "platform/sdl/LargePages.h"
#include "platform/sdl/LightMap.h"
#include "platform/sdl/PixelRows.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/sdl/SoftBlit.h"
#include "platform/sdl/WorldUpscale.h"
#include "platform/sdl/text/TextDrawer.h"
#include "platform/services/Paths.h"

namespace platform::sdl {

// Units (world or canvas) to target pixels: x right, y down from the top-left.
struct Projection {
    // The point (cx, cy) in units lands on pixel (ox, oy), and k is pixels per unit. Y subtracts
    // because units count upward and pixel rows downward.
    float ox, oy, cx, cy, k;
    float X(float ux) const { return ox + (ux - cx) * k; }
    float Y(float uy) const { return oy - (uy - cy) * k; }
    // The camera's view of the world on a target of that size.
    static Projection World(const engine::FrameDrawList& f, PixelSize size) {
        // orthographicSize is half the visible height, so size 5 on a 1920x1080 target gives 1080
        // / 10 = 108 pixels per unit, and a point one unit right of the camera lands at x = 960 +
        // 108 = 1068.
        return {size.width * 0.5f, size.height * 0.5f, f.cameraPosition.x, f.cameraPosition.y,
                size.height / (f.orthographicSize * 2)};
    }
};

namespace {

// Values outside 0..1 are clamped first, so the byte cannot wrap; 0.5 gives 127.5, which rounds to
// 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// Keeps the drawn borders inside the drawn size (shrinking both sides alike when they overlap).
void FitBorders(int& a, int& b, int size) {
    // Borders 30 and 50 in a size of 40 give f = 0.5, so 15 and 25. Both products are truncated
    // and b is also held to what a leaves, so the sum cannot pass the size.
    if (a + b <= size || a + b == 0) return;
    float f = static_cast<float>(size) / (a + b);
    a = static_cast<int>(a * f);
    b = size - a > static_cast<int>(b * f) ? static_cast<int>(b * f) : size - a;
}

// One colour over a row with plain 128-bit stores (SSE2 is in every x86-64).
void FillRow(uint32_t* row, int n, uint32_t argb) {
    const __m128i v = _mm_set1_epi32(static_cast<int>(argb));
    int x = 0;
    // The unaligned store is needed because a row may start at any pixel. The second loop takes
    // what is left over: 10 pixels are two stores of four and two single writes.
    for (; x + 4 <= n; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), v);
    for (; x < n; ++x) row[x] = argb;
}

}  // namespace

SdlRenderer::SdlRenderer(int width, int height, std::string assetRoot, float renderScale)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      renderScale_(renderScale),
      assetRoot_(std::move(assetRoot)) {
    if (assetRoot_.empty()) assetRoot_ = Paths::AssetDir();
    UseLargePagesForPixels();  // before the targets and rasters are made
    Create();
    // The callback reads textures_ at each call instead of holding the cache itself, so it stays
    // valid when Resize replaces the cache.
    engine::ImageSizes::SetProvider(
        [this](std::uint32_t picture) { return textures_->NaturalSize(picture); });
    ScreenCapture::SetSource([this](RgbImage& out) {
        SDL_Surface* surface = view_.surface;
        // Reports failure until a frame has been drawn, so a capture never returns a surface
        // nothing was drawn into yet.
        if (!surface || frames_ == 0) return false;
        out.width = surface->w;
        out.height = surface->h;
        out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
        for (int y = 0; y < out.height; ++y) {
            // Rows are found by pitch, which may be wider than the pixels, while the output is
            // packed at three bytes a pixel. Alpha is dropped: 0xFF112233 becomes the bytes 11,
            // 22, 33.
            auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            uint8_t* dst = out.pixels.data() + static_cast<size_t>(y) * out.width * 3;
            for (int x = 0; x < out.width; ++x) {
                dst[x * 3] = (row[x] >> 16) & 255;
                dst[x * 3 + 1] = (row[x] >> 8) & 255;
                dst[x * 3 + 2] = row[x] & 255;
            }
        }
        return true;
    });
}

SdlRenderer::~SdlRenderer() {
    // Both callbacks hold this object's pointer, so they are taken back before anything they read
    // is destroyed.
    engine::ImageSizes::SetProvider(nullptr);
    ScreenCapture::SetSource(nullptr);
    Destroy();
}

PixelSize SdlRenderer::WorldSizeFor(int viewWidth, int viewHeight, float renderScale) {
    viewWidth = std::max(1, viewWidth);
    viewHeight = std::max(1, viewHeight);
    // One factor serves both sides, so the shape is kept: 3840x2160 gives 0.5 and 1920x1080, while
    // 2560x1080 is limited by its width alone, giving 0.75 and 1920x810. The render scale
    // multiplies that factor.
    double f =
        std::min({1.0, double(kMaxWorldWidth) / viewWidth, double(kMaxWorldHeight) / viewHeight});
    f *= std::clamp(static_cast<double>(renderScale), static_cast<double>(kMinRenderScale), 1.0);
    return {std::clamp(static_cast<int>(std::lround(viewWidth * f)), 1, viewWidth),
            std::clamp(static_cast<int>(std::lround(viewHeight * f)), 1, viewHeight)};
}

bool SdlRenderer::Target::Create(PixelSize s, SDL_Surface* external) {
    size = s;
    // An external surface stays its owner's: Destroy frees only what was made here.
    owned = !external;
    surface = external ? external
                       : SDL_CreateRGBSurfaceWithFormat(0, s.width, s.height, 32,
                                                        SDL_PIXELFORMAT_ARGB8888);
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        engine::Log::Write(std::string("renderer: cannot create: ") + SDL_GetError());
        return false;
    }
    // SDL renderers start with blending off, which would make translucent rectangles overwrite
    // what is below them.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return true;
}

void SdlRenderer::Target::Destroy() {
    // The renderer goes before the surface it draws on. Each part is checked by itself, so this
    // also cleans up after a Create that failed halfway, and may be called twice.
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface && owned) SDL_FreeSurface(surface);
    renderer = nullptr;
    surface = nullptr;
}

void SdlRenderer::Create() {
    const PixelSize viewSize{width_, height_};
    view_.Create(viewSize, external_);
    const PixelSize worldSize = WorldSizeFor(width_, height_, renderScale_);
    // A second target is made only when the sizes differ; otherwise world_.surface stays null,
    // which is how WorldIsScaled knows to draw straight into the view.
    if (!(worldSize == viewSize)) world_.Create(worldSize);
    // A surface left without a renderer must go, or WorldIsScaled would send the world to a target
    // that cannot draw.
    if (!world_.renderer) world_.Destroy();  // drawn at the view's size after all
    world_.size = world_.surface ? worldSize : viewSize;
    textures_ = std::make_unique<SdlTextureCache>(assetRoot_);
    // With the target surface the drawer blends glyphs straight into it (tinted text included).
    text_ = view_.renderer ? std::make_unique<TextDrawer>(view_.renderer, view_.surface) : nullptr;
    light_ = std::make_unique<LightMap>();
}

void SdlRenderer::Destroy() {
    // The text drawer was given the view's renderer and surface, so it goes before them.
    text_.reset();
    textures_.reset();
    world_.Destroy();
    view_.Destroy();
}

void SdlRenderer::Resize(int width, int height, SDL_Surface* drawInto) {
    width = std::max(1, width);
    height = std::max(1, height);
    // A surface of the wrong size is ignored and the view gets its own, since the drawing below
    // relies on the surface having exactly the view's size.
    if (drawInto && (drawInto->w != width || drawInto->h != height)) drawInto = nullptr;
    // A different surface of the same size still rebuilds everything, because the renderer and the
    // text drawer are tied to the old one.
    if (width == width_ && height == height_ && drawInto == external_) return;
    Destroy();
    width_ = width;
    height_ = height;
    external_ = drawInto;
    Create();
}

uint32_t SdlRenderer::PixelAt(int x, int y) const {
    SDL_Surface* s = view_.surface;
    if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    return row[x] & 0xffffffu;
}

void SdlRenderer::RenderBare() {
    if (!view_.renderer) return;
    Fill(view_, 0xff000000u);
    SDL_RenderPresent(view_.renderer);
    // Counts as a frame, so screen capture works after it too.
    ++frames_;
}

void SdlRenderer::Clear(Target& t, const engine::FrameDrawList& frame) {
    const engine::Color bg = frame.background;
    // Alpha 0 marks the background, which lights never reach.
    const uint32_t alpha = frame.lit ? 0 : 255;
    // Packed as 0xAARRGGBB: an unlit frame with background (1, 0.5, 0) clears to 0xFFFF8000.
    Fill(t, alpha << 24 | uint32_t{ToByte(bg.r)} << 16 | uint32_t{ToByte(bg.g)} << 8 |
                uint32_t{ToByte(bg.b)});
}

void SdlRenderer::Fill(Target& t, uint32_t argb) {
    SDL_Surface* s = t.surface;
    // The pixels of a surface that must be locked cannot be written directly, so SDL does the
    // clear there.
    if (SDL_MUSTLOCK(s)) {
        SDL_SetRenderDrawColor(t.renderer, (argb >> 16) & 255, (argb >> 8) & 255, argb & 255,
                               argb >> 24);
        SDL_RenderClear(t.renderer);
        return;
    }
    // SDL's clear streams past the caches, so the drawing that follows reads the target back
    // from memory; plain stores leave it cached (a bare 1280x720 frame: ~0.16 ms down to ~0.09).
    FillRows(t, 0, 0, s->w, s->h, argb);
}

void SdlRenderer::FillRect(Target& t, const SDL_FRect& r, uint32_t argb) {
    // Placed as SDL's software renderer places a filled rectangle: truncated to whole pixels, at
    // least one pixel each way, clipped to the target.
    const int x = static_cast<int>(r.x), y = static_cast<int>(r.y);
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    // The far edges are counted from the unclipped corner, so cutting the near side does not shift
    // them: x = -3 with width 10 fills pixels 0 to 6.
    const int x1 = std::min(x + std::max(static_cast<int>(r.w), 1), t.surface->w),
              y1 = std::min(y + std::max(static_cast<int>(r.h), 1), t.surface->h);
    if (x0 < x1 && y0 < y1) FillRows(t, x0, y0, x1, y1, argb);
}

void SdlRenderer::FillRows(Target& t, int x0, int y0, int x1, int y1, uint32_t argb) {
    SDL_RenderFlush(t.renderer);  // what is queued lands first
    auto* pixels = static_cast<uint32_t*>(t.surface->pixels);
    for (int y = y0; y < y1; ++y)
        FillRow(PixelRow(pixels, t.surface->pitch, y) + x0, x1 - x0, argb);
}

void SdlRenderer::Render(const engine::FrameDrawList& frame) {
    if (!view_.renderer) return;
    // With a camera the world's target is cleared by DrawWorld, and a scaled world covers the
    // whole view when it is scaled up.
    if (!frame.hasCamera) Clear(view_, frame);
    DrawWorld(frame);
    DrawUI(frame);
    // Presenting also carries out what SDL still holds queued, such as translucent UI rectangles,
    // so the surface is complete only after it.
    SDL_RenderPresent(view_.renderer);
    textures_->EndFrame();
    ++frames_;
}

void SdlRenderer::DrawWorld(const engine::FrameDrawList& frame) {
    if (!frame.hasCamera) return;
    // The projection below uses this target's size, so the same world fills either target and only
    // its pixels per unit differ.
    Target& t = WorldIsScaled() ? world_ : view_;
    // Cleared just before the first drawing, or not at all when the first picture is opaque and
    // covers the whole target (a backdrop): clearing 8 MB that is painted over costs ~0.4 ms.
    pendingClear_ = {&t, &frame};
    const Projection p = Projection::World(frame, t.size);
    deferredLabels_.clear();
    for (const auto& item : frame.world) {
        // Only pointers into the frame's list are kept. They are used before this method returns,
        // and the list is emptied at the start of the next world.
        if (WorldIsScaled() && item.kind == engine::DrawKind::WorldLabel)
            deferredLabels_.push_back(&item);
        else
            DrawItem(item, p, t);
    }
    EnsureCleared(t);  // nothing was drawn
    // With no lights and a white ambient, or with no world items, the light pass is skipped.
    const bool lit = frame.lit && !frame.world.empty() &&
                     (!frame.lights.empty() || frame.ambient.r != 1 || frame.ambient.g != 1 ||
                      frame.ambient.b != 1);
    // The lighting and the scaling read the pixels directly, so shapes still queued would miss
    // both.
    SDL_RenderFlush(t.renderer);
    if (lit) light_->Build(frame, t.size.width, t.size.height);
    if (!WorldIsScaled()) {
        if (lit)
            light_->Apply(static_cast<uint32_t*>(t.surface->pixels), t.surface->pitch, t.size.width,
                          t.size.height);
        return;
    }
    // Lit on its way up: one pass over the world's pixels instead of two.
    SDL_RenderFlush(view_.renderer);
    // A null light map asks for scaling alone.
    UpscaleWorld(world_.surface, view_.surface, lit ? light_.get() : nullptr);
    DrawLabelsOverScaledWorld(frame, p, lit);
}

void SdlRenderer::DrawLabelsOverScaledWorld(const engine::FrameDrawList& frame,
                                            const Projection& world, bool lit) {
    // Labels are placed by the view's projection but look up light by the world target's. With a
    // 3840x2160 view over a 1920x1080 world, a label centred on the camera is drawn around (1920,
    // 1080) and lit from (960, 540).
    const Projection p = Projection::World(frame, {width_, height_});
    for (const engine::DrawItem* item : deferredLabels_) {
        engine::Color light{1, 1, 1, 1};
        if (lit) {
            // The light where the label's box centre stands, in world target pixels.
            const engine::Placement& pl = item->placement;
            float cx = pl.pivot.x + pl.rect.x + pl.rect.width / 2,
                  cy = pl.pivot.y + pl.rect.y + pl.rect.height / 2;
            light = light_->At(static_cast<int>(world.X(cx)), static_cast<int>(world.Y(cy)));
        }
        DrawLabel(*item, p, light);
    }
}

void SdlRenderer::EnsureCleared(Target& t) {
    // Does nothing for a target without a pending clear, so drawing code may call it before each
    // item. Resetting the request afterwards keeps a later item from wiping earlier ones.
    if (pendingClear_.target != &t) return;
    Clear(t, *pendingClear_.frame);
    pendingClear_ = {};
}

void SdlRenderer::DrawUI(const engine::FrameDrawList& frame) {
    const engine::Canvas* canvas = nullptr;
    // Canvas units start at the centre of the view. The scale is worked out again only when the
    // canvas changes from one item to the next; items before the first canvas use one pixel per
    // unit.
    Projection p{width_ * 0.5f, height_ * 0.5f, 0, 0, 1};
    for (const auto& item : frame.ui) {
        if (item.canvas != canvas) {
            canvas = item.canvas;
            p.k = canvas->ScaleFor(static_cast<float>(width_), static_cast<float>(height_));
        }
        DrawItem(item, p, view_);
    }
}

void SdlRenderer::DrawLabel(const engine::DrawItem& item, const Projection& p,
                            engine::Color light) {
    if (!item.text || !text_) return;
    const engine::Placement& pl = item.placement;
    float r = pl.rotationDegrees * engine::kDegToRad, cs = std::cos(r), sn = std::sin(r);
    TextPlacement tp;
    // The box's lower-left corner is turned around the pivot in units, before projecting: with
    // pivot (10, 0), corner (2, 0) and 90 degrees it lands at (10, 2).
    tp.originX = p.X(pl.pivot.x + pl.rect.x * cs - pl.rect.y * sn);
    tp.originY = p.Y(pl.pivot.y + pl.rect.x * sn + pl.rect.y * cs);
    tp.width = pl.rect.width * p.k;
    tp.height = pl.rect.height * p.k;
    // Only the vertical scale enters the text size; the box above takes the projection's scale
    // alone.
    tp.pixelsPerUnit = p.k * pl.scale.y;
    tp.rotationDegrees = pl.rotationDegrees;
    // Group alpha applies to UI labels only; world labels pass full alpha here.
    tp.alpha = item.kind == engine::DrawKind::UILabel ? item.groupAlpha : 1.0f;
    tp.tint = light;
    text_->Draw(*item.text, tp);
}

void SdlRenderer::DrawItem(const engine::DrawItem& item, const Projection& p, Target& t) {
    if (item.kind == engine::DrawKind::WorldLabel || item.kind == engine::DrawKind::UILabel) {
        EnsureCleared(t);
        DrawLabel(item, p, {1, 1, 1, 1});
        return;
    }
    // Leaving here, or at the checks below that draw nothing, keeps the clear pending for the next
    // item or for the end of DrawWorld.
    if (item.kind != engine::DrawKind::Sprite && item.kind != engine::DrawKind::Image) return;
    const engine::Placement& pl = item.placement;
    const engine::Color c = item.color;
    const engine::PictureData& pic = item.picture;
    engine::Rect rect = pl.rect;
    if (pic.preserveAspect && pic.path) {
        if (auto natural =
                pic.id ? textures_->NaturalSize(pic.id) : textures_->NaturalSize(*pic.path);
            natural && natural->x > 0 && natural->y > 0) {
            // The picture shrinks inside its rectangle and is centred: a square picture in 200x100
            // becomes 100x100, moved 50 to the right.
            float aspect = natural->x / natural->y;
            float w = rect.width, h = rect.height;
            if (w / h > aspect)
                w = h * aspect;
            else
                h = w / aspect;
            rect = {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
        }
    }
    // Unrotated items snap to whole pixels. The top edge is y plus height because units count
    // upward. Rotated items work out their corners again below, without this rounding.
    float left = std::round(p.X(pl.pivot.x + rect.x)),
          top = std::round(p.Y(pl.pivot.y + rect.y + rect.height));
    int w = static_cast<int>(std::lround(rect.width * p.k)),
        h = static_cast<int>(std::lround(rect.height * p.k));
    if (w <= 0 || h <= 0) return;
    SDL_FRect dst{left, top, static_cast<float>(w), static_cast<float>(h)};
    // Used only to tell unrotated items from rotated ones; the turning itself comes from the sine
    // and cosine below.
    double angle = -pl.rotationDegrees;

    if (!pic.path) {  // a plain coloured rectangle
        EnsureCleared(t);
        SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        if (angle == 0) {
            // An opaque rectangle blends to exactly its colour: a fill, where blending would go
            // a pixel at a time.
            if (col.a == 255) {
                FillRect(t, dst,
                         0xff000000u | uint32_t{col.r} << 16 | uint32_t{col.g} << 8 | col.b);
                return;
            }
            SDL_SetRenderDrawColor(t.renderer, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(t.renderer, &dst);
            return;
        }
        float r = pl.rotationDegrees * engine::kDegToRad, cs = std::cos(r), sn = std::sin(r);
        SDL_Vertex v[4];
        float xs[4] = {rect.x, rect.x + rect.width, rect.x + rect.width, rect.x};
        float ys[4] = {rect.y, rect.y, rect.y + rect.height, rect.y + rect.height};
        // Corners run from the lower left through the lower right, upper right and upper left,
        // each turned around the pivot and then projected. The indices split them into two
        // triangles sharing the diagonal from corner 0 to corner 2.
        for (int i = 0; i < 4; ++i) {
            v[i].position = {p.X(pl.pivot.x + xs[i] * cs - ys[i] * sn),
                             p.Y(pl.pivot.y + xs[i] * sn + ys[i] * cs)};
            v[i].color = col;
            v[i].tex_coord = {0, 0};
        }
        int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(t.renderer, nullptr, v, 4, indices, 6);
        return;
    }

    TextureRequest req;
    req.path = pic.path;
    req.picture = pic.id;
    // The request asks for the size in target pixels, so an exact answer can be copied without
    // scaling.
    req.width = w;
    req.height = h;
    req.flipX = pl.flipX;
    req.flipY = pl.flipY;
    if (pic.sliced && !pic.border.IsZero()) {
        // Borders come in image pixels and are needed in target pixels: 12 image pixels at 0.01
        // units each, scale 1 and 108 pixels per unit give 12.96, so 13.
        float fx = pic.unitsPerImagePixel * pl.scale.x * p.k,
              fy = pic.unitsPerImagePixel * pl.scale.y * p.k;
        req.sliced = true;
        req.fillCenter = pic.fillCenter;
        req.srcLeft = pic.border.left;
        req.srcRight = pic.border.right;
        req.srcBottom = pic.border.bottom;
        req.srcTop = pic.border.top;
        req.left = static_cast<int>(std::lround(pic.border.left * fx));
        req.right = static_cast<int>(std::lround(pic.border.right * fx));
        req.bottom = static_cast<int>(std::lround(pic.border.bottom * fy));
        req.top = static_cast<int>(std::lround(pic.border.top * fy));
        // Borders wider than the drawn picture would overlap, so each pair is fitted to the size
        // on its axis.
        FitBorders(req.left, req.right, w);
        FitBorders(req.bottom, req.top, h);
    }
    bool exact = true;
    SdlTextureCache::Entry entry = textures_->Choose(req, exact);
    if (!entry.surface) return;
    BlitTint tint{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    // An inexact entry takes the affine path below even without rotation, because it still has to
    // be scaled to the rectangle.
    if (angle == 0 && exact) {
        const bool coversTarget = left <= 0 && top <= 0 &&
                                  left + entry.surface->w >= t.size.width &&
                                  top + entry.surface->h >= t.size.height;
        // The clear may be skipped only if each target pixel is replaced: the picture must cover
        // the target, have no transparent parts and be drawn at full alpha.
        if (!(coversTarget && entry.opaque && tint.a == 255)) EnsureCleared(t);
        // By now the clear has either run or become needless; left pending, it would wipe this
        // picture at the next item.
        pendingClear_ = {};
        BlitClipped(entry, static_cast<int>(left), static_cast<int>(top), tint, t);
        return;
    }
    // A turned or scaled picture may leave target pixels untouched, so the clear is not skipped
    // here.
    EnsureCleared(t);
    const AffineSource* source = textures_->AffineOf(entry);
    if (!source) return;
    // The picture's top-left corner and its axes per picture pixel, in view pixels (y down).
    float r = pl.rotationDegrees * engine::kDegToRad, cs = std::cos(r), sn = std::sin(r);
    float cornerX = rect.x, cornerY = rect.y + rect.height;
    // Target pixels per picture pixel along each axis: 2 units at 108 pixels per unit from a
    // picture 432 pixels wide give 216 / 432 = 0.5.
    float su = rect.width * p.k / source->width, sv = rect.height * p.k / source->height;
    AffinePlacement ap;
    ap.originX = p.X(pl.pivot.x + cornerX * cs - cornerY * sn);
    ap.originY = p.Y(pl.pivot.y + cornerX * sn + cornerY * cs);
    // The signs follow from y pointing down in the target: at 90 degrees the picture's rightward
    // axis becomes (0, -su), which is up on screen, and its downward axis points right.
    ap.uAxisX = cs * su;
    ap.uAxisY = -sn * su;
    ap.vAxisX = sn * sv;
    ap.vAxisY = cs * sv;
    SDL_RenderFlush(t.renderer);
    AffineBlit(*source, ap, static_cast<uint32_t*>(t.surface->pixels), t.surface->pitch,
               {0, 0, t.size.width, t.size.height}, tint);
}

void SdlRenderer::BlitClipped(const SdlTextureCache::Entry& entry, int x, int y, BlitTint tint,
                              Target& t) {
    SDL_Surface* src = entry.surface;
    int sx = 0, sy = 0, w = src->w, h = src->h;
    // What hangs over the left or top edge is skipped in the source too: x = -5 with width 100
    // starts at source column 5 and leaves 95 columns at x = 0.
    if (x < 0) {
        sx = -x;
        w += x;
        x = 0;
    }
    if (y < 0) {
        sy = -y;
        h += y;
        y = 0;
    }
    // Done after the near edges are clipped, since it needs the corrected x and y. A picture
    // wholly outside ends with a size of zero or less and is dropped.
    w = std::min(w, t.size.width - x);
    h = std::min(h, t.size.height - y);
    if (w <= 0 || h <= 0) return;
    // Whatever SDL still holds queued must land first, to keep the draw order.
    SDL_RenderFlush(t.renderer);
    // Pitch counts bytes, so the row is found on byte pointers and the column is added only after
    // the cast to 32-bit pixels.
    auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                   sy * src->pitch) +
                 sx;
    auto* to = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(t.surface->pixels) +
                                           y * t.surface->pitch) +
               x;
    SoftBlit(from, src->pitch, to, t.surface->pitch, w, h, tint, entry.opaque);
}

}  // namespace platform::sdl
