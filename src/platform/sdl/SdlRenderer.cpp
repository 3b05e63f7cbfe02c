#include "platform/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageSizes.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/UIImage.h"
#include "engine/text/TextLabel.h"
#include "platform/ScreenCapture.h"
#include "platform/sdl/AffineBlit.h"
#include "platform/sdl/LightMap.h"
#include "platform/sdl/SdlTextureCache.h"
#include "platform/sdl/SoftBlit.h"
#include "platform/sdl/text/TextDrawer.h"
#include "platform/services/Paths.h"

namespace platform::sdl {

// Units (world or canvas) to view pixels: x right, y down from the top-left.
struct Projection {
    float ox, oy, cx, cy, k;
    float X(float ux) const { return ox + (ux - cx) * k; }
    float Y(float uy) const { return oy - (uy - cy) * k; }
};

namespace {

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

struct Picture {
    const std::string* path;
    bool sliced;
    engine::SpriteBorder border;  // image pixels
    float unitsPerImagePixel;     // for border sizes
    bool fillCenter;
    bool preserveAspect;
};

// Keeps the drawn borders inside the drawn size (shrinking both sides alike when they overlap).
void FitBorders(int& a, int& b, int size) {
    if (a + b <= size || a + b == 0) return;
    float f = static_cast<float>(size) / (a + b);
    a = static_cast<int>(a * f);
    b = size - a > static_cast<int>(b * f) ? static_cast<int>(b * f) : size - a;
}

}  // namespace

SdlRenderer::SdlRenderer(int width, int height, std::string assetRoot)
    : width_(std::max(1, width)), height_(std::max(1, height)), assetRoot_(std::move(assetRoot)) {
    if (assetRoot_.empty()) assetRoot_ = Paths::AssetDir();
    Create();
    engine::ImageSizes::SetProvider(
        [this](const std::string& path) { return textures_->NaturalSize(path); });
    ScreenCapture::SetSource([this](RgbImage& out) {
        if (!surface_ || frames_ == 0) return false;
        out.width = surface_->w;
        out.height = surface_->h;
        out.pixels.resize(static_cast<size_t>(out.width) * out.height * 3);
        for (int y = 0; y < out.height; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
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
    engine::ImageSizes::SetProvider(nullptr);
    ScreenCapture::SetSource(nullptr);
    Destroy();
}

void SdlRenderer::Create() {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    if (!renderer_) engine::Log::Write(std::string("renderer: cannot create: ") + SDL_GetError());
    textures_ = std::make_unique<SdlTextureCache>(assetRoot_);
    // With the target surface the drawer blends glyphs straight into it (tinted text included).
    text_ = renderer_ ? std::make_unique<TextDrawer>(renderer_, surface_) : nullptr;
    light_ = std::make_unique<LightMap>();
    if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::Destroy() {
    text_.reset();
    textures_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = nullptr;
}

void SdlRenderer::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    if (width == width_ && height == height_) return;
    Destroy();
    width_ = width;
    height_ = height;
    Create();
}

uint32_t SdlRenderer::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                  y * surface_->pitch);
    return row[x] & 0xffffffu;
}

void SdlRenderer::RenderBare() {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderPresent(renderer_);
    ++frames_;
}

void SdlRenderer::Render(const engine::FrameDrawList& frame) {
    if (!renderer_) return;
    const engine::Color bg = frame.background;
    // Alpha 0 marks the background, which lights never reach.
    SDL_SetRenderDrawColor(renderer_, ToByte(bg.r), ToByte(bg.g), ToByte(bg.b),
                           frame.lit ? 0 : 255);
    SDL_RenderClear(renderer_);
    DrawWorld(frame);
    DrawUI(frame);
    SDL_RenderPresent(renderer_);
    textures_->EndFrame();
    ++frames_;
}

void SdlRenderer::DrawWorld(const engine::FrameDrawList& frame) {
    if (!frame.hasCamera) return;
    float k = height_ / (frame.orthographicSize * 2);
    Projection p{width_ * 0.5f, height_ * 0.5f, frame.cameraPosition.x, frame.cameraPosition.y, k};
    for (const auto& item : frame.world) DrawItem(item, p);
    bool changesColour = frame.lit && (!frame.lights.empty() || frame.ambient.r != 1 ||
                                       frame.ambient.g != 1 || frame.ambient.b != 1);
    if (!changesColour || frame.world.empty()) return;
    SDL_RenderFlush(renderer_);
    light_->Build(frame, width_, height_);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    light_->Apply(static_cast<uint32_t*>(surface_->pixels), surface_->pitch, width_, height_);
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
}

void SdlRenderer::DrawUI(const engine::FrameDrawList& frame) {
    const engine::Canvas* canvas = nullptr;
    Projection p{width_ * 0.5f, height_ * 0.5f, 0, 0, 1};
    for (const auto& item : frame.ui) {
        if (item.canvas != canvas) {
            canvas = item.canvas;
            p.k = canvas->ScaleFor(static_cast<float>(width_), static_cast<float>(height_));
        }
        DrawItem(item, p);
    }
}

void SdlRenderer::DrawItem(const engine::DrawItem& item, const Projection& p) {
    const engine::Placement& pl = item.placement;
    const engine::Color c = item.color;
    if (item.kind == engine::DrawKind::WorldLabel || item.kind == engine::DrawKind::UILabel) {
        auto* label = dynamic_cast<const engine::TextLabel*>(item.component);
        if (!label || !text_) return;
        float r = pl.rotationDegrees * engine::kDegToRad, cs = std::cos(r), sn = std::sin(r);
        TextPlacement tp;
        tp.originX = p.X(pl.pivot.x + pl.rect.x * cs - pl.rect.y * sn);
        tp.originY = p.Y(pl.pivot.y + pl.rect.x * sn + pl.rect.y * cs);
        tp.width = pl.rect.width * p.k;
        tp.height = pl.rect.height * p.k;
        tp.pixelsPerUnit = p.k * pl.scale.y;
        tp.rotationDegrees = pl.rotationDegrees;
        tp.alpha = item.kind == engine::DrawKind::UILabel ? item.groupAlpha : 1.0f;
        text_->Draw(*label, tp);
        return;
    }

    Picture pic{};
    engine::Rect rect = pl.rect;
    if (item.kind == engine::DrawKind::Sprite) {
        auto* s = static_cast<const engine::SpriteRenderer*>(item.component);
        const engine::Sprite& sprite = s->GetSprite();
        pic = {&sprite.path,  s->DrawMode() == engine::SpriteDrawMode::Sliced,
               sprite.border, sprite.pixelsPerUnit > 0 ? 1 / sprite.pixelsPerUnit : 0.01f,
               true,          false};
    } else if (item.kind == engine::DrawKind::Image) {
        auto* img = static_cast<const engine::UIImage*>(item.component);
        const engine::Sprite& sprite = img->GetSprite();
        pic = {sprite.IsEmpty() ? nullptr : &sprite.path,
               img->Type() == engine::ImageType::Sliced,
               sprite.border,
               img->UnitsPerPixel(),
               img->FillCenter(),
               img->PreserveAspect() && img->Type() == engine::ImageType::Simple};
    } else {
        return;
    }

    if (pic.preserveAspect && pic.path) {
        if (auto natural = textures_->NaturalSize(*pic.path);
            natural && natural->x > 0 && natural->y > 0) {
            float aspect = natural->x / natural->y;
            float w = rect.width, h = rect.height;
            if (w / h > aspect)
                w = h * aspect;
            else
                h = w / aspect;
            rect = {rect.x + (rect.width - w) / 2, rect.y + (rect.height - h) / 2, w, h};
        }
    }
    float left = std::round(p.X(pl.pivot.x + rect.x)),
          top = std::round(p.Y(pl.pivot.y + rect.y + rect.height));
    int w = static_cast<int>(std::lround(rect.width * p.k)),
        h = static_cast<int>(std::lround(rect.height * p.k));
    if (w <= 0 || h <= 0) return;
    SDL_FRect dst{left, top, static_cast<float>(w), static_cast<float>(h)};
    double angle = -pl.rotationDegrees;

    if (!pic.path) {  // a plain coloured rectangle
        SDL_Color col{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
        if (angle == 0) {
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        float r = pl.rotationDegrees * engine::kDegToRad, cs = std::cos(r), sn = std::sin(r);
        SDL_Vertex v[4];
        float xs[4] = {rect.x, rect.x + rect.width, rect.x + rect.width, rect.x};
        float ys[4] = {rect.y, rect.y, rect.y + rect.height, rect.y + rect.height};
        for (int i = 0; i < 4; ++i) {
            v[i].position = {p.X(pl.pivot.x + xs[i] * cs - ys[i] * sn),
                             p.Y(pl.pivot.y + xs[i] * sn + ys[i] * cs)};
            v[i].color = col;
            v[i].tex_coord = {0, 0};
        }
        int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
        return;
    }

    TextureRequest req;
    req.path = pic.path;
    req.width = w;
    req.height = h;
    req.flipX = pl.flipX;
    req.flipY = pl.flipY;
    if (pic.sliced && !pic.border.IsZero()) {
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
        FitBorders(req.left, req.right, w);
        FitBorders(req.bottom, req.top, h);
    }
    bool exact = true;
    SdlTextureCache::Entry entry = textures_->Choose(req, exact);
    if (!entry.surface) return;
    BlitTint tint{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
    if (angle == 0 && exact) {
        BlitClipped(entry, static_cast<int>(left), static_cast<int>(top), tint);
        return;
    }
    const AffineSource* source = textures_->AffineOf(entry);
    if (!source) return;
    // The picture's top-left corner and its axes per picture pixel, in view pixels (y down).
    float r = pl.rotationDegrees * engine::kDegToRad, cs = std::cos(r), sn = std::sin(r);
    float cornerX = rect.x, cornerY = rect.y + rect.height;
    float su = rect.width * p.k / source->width, sv = rect.height * p.k / source->height;
    AffinePlacement ap;
    ap.originX = p.X(pl.pivot.x + cornerX * cs - cornerY * sn);
    ap.originY = p.Y(pl.pivot.y + cornerX * sn + cornerY * cs);
    ap.uAxisX = cs * su;
    ap.uAxisY = -sn * su;
    ap.vAxisX = sn * sv;
    ap.vAxisY = cs * sv;
    SDL_RenderFlush(renderer_);
    AffineBlit(*source, ap, static_cast<uint32_t*>(surface_->pixels), surface_->pitch,
               {0, 0, width_, height_}, tint);
}

void SdlRenderer::BlitClipped(const SdlTextureCache::Entry& entry, int x, int y, BlitTint tint) {
    SDL_Surface* src = entry.surface;
    int sx = 0, sy = 0, w = src->w, h = src->h;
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
    w = std::min(w, width_ - x);
    h = std::min(h, height_ - y);
    if (w <= 0 || h <= 0) return;
    // Whatever SDL still holds queued must land first, to keep the draw order.
    SDL_RenderFlush(renderer_);
    auto* from = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                   sy * src->pitch) +
                 sx;
    auto* to =
        reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface_->pixels) + y * surface_->pitch) +
        x;
    SoftBlit(from, src->pitch, to, surface_->pitch, w, h, tint, entry.opaque);
}

}  // namespace platform::sdl
