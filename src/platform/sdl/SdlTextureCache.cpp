#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace platform::sdl {
namespace {

bool IsSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

SDL_Surface* NewSurface(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// Smooth copy of `from` (in `src`) onto `to` (in `dst`); empty rectangles are skipped.
void Stretch(SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, SDL_Rect to) {
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
    if (from.w == to.w && from.h == to.h) {
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(src, &from, dst, &to);
        return;
    }
    SDL_SoftStretchLinear(src, &from, dst, &to);
}

void Mirror(SDL_Surface* s, bool x, bool y) {
    if (!x && !y) return;
    auto* px = static_cast<uint32_t*>(s->pixels);
    int stride = s->pitch / 4;
    if (x)
        for (int row = 0; row < s->h; ++row)
            std::reverse(px + row * stride, px + row * stride + s->w);
    if (y)
        for (int row = 0; row < s->h / 2; ++row)
            std::swap_ranges(px + row * stride, px + row * stride + s->w,
                             px + (s->h - 1 - row) * stride);
}

bool IsOpaque(SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

std::string KeyOf(const TextureRequest& r) {
    std::string key = *r.path;
    key += '|' + std::to_string(r.width) + 'x' + std::to_string(r.height);
    if (r.sliced)
        key += "|s" + std::to_string(r.left) + ',' + std::to_string(r.bottom) + ',' +
               std::to_string(r.right) + ',' + std::to_string(r.top) + (r.fillCenter ? "f" : "h");
    if (r.flipX) key += "|fx";
    if (r.flipY) key += "|fy";
    return key;
}

}  // namespace

SdlTextureCache::SdlTextureCache(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

SdlTextureCache::~SdlTextureCache() {
    Clear();
}

void SdlTextureCache::Clear() {
    for (auto& [key, v] : variants_) SDL_FreeSurface(v.surface);
    variants_.clear();
    variantsPerPath_.clear();
    missedNow_.clear();
    missedLast_.clear();
    lru_.clear();
    bytes_ = 0;
    for (auto& [path, s] : bases_) SDL_FreeSurface(s);
    bases_.clear();
    for (auto& [path, t] : textureBases_) SDL_FreeSurface(t.surface);
    textureBases_.clear();
}

SDL_Surface* SdlTextureCache::TextureBase(const std::string& path) {
    std::shared_ptr<const engine::Texture> texture = engine::Texture::Find(path);
    auto it = textureBases_.find(path);
    if (it != textureBases_.end()) {
        if (texture) return it->second.surface;
        SDL_FreeSurface(it->second.surface);
        textureBases_.erase(it);
    }
    if (!texture) return nullptr;
    DropReleasedTextures();
    // The texture's pixels never change, so the surface can point at them for as long as it lives.
    void* pixels = const_cast<std::uint32_t*>(texture->Pixels());
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, texture->Width(), texture->Height(), 32,
                                           texture->Width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    textureBases_[path] = {texture, s};
    return s;
}

void SdlTextureCache::DropReleasedTextures() {
    for (auto it = textureBases_.begin(); it != textureBases_.end();) {
        if (it->second.texture.expired()) {
            SDL_FreeSurface(it->second.surface);
            it = textureBases_.erase(it);
        } else {
            ++it;
        }
    }
}

std::string SdlTextureCache::Resolve(const std::string& path) const {
    if (path.empty() || path[0] == '/' || assetRoot_.empty()) return path;
    return assetRoot_ + "/" + path;
}

SDL_Surface* SdlTextureCache::Base(const std::string& path) {
    if (engine::Texture::IsTexturePath(path)) return TextureBase(path);
    auto it = bases_.find(path);
    if (it != bases_.end()) return it->second;
    SDL_Surface* s = ToArgb(IMG_Load(Resolve(path).c_str()));
    if (!s) engine::Log::Write("image: cannot load " + path + ": " + IMG_GetError());
    bases_[path] = s;
    return s;
}

std::optional<engine::Vector2> SdlTextureCache::NaturalSize(const std::string& path) {
    SDL_Surface* s = Base(path);
    if (!s) return std::nullopt;
    return engine::Vector2{static_cast<float>(s->w), static_cast<float>(s->h)};
}

SDL_Surface* SdlTextureCache::Raster(const std::string& path, int width, int height) {
    SDL_Surface* out = nullptr;
    if (IsSvg(path)) {
        SDL_RWops* rw = SDL_RWFromFile(Resolve(path).c_str(), "rb");
        SDL_Surface* svg = rw ? ToArgb(IMG_LoadSizedSVG_RW(rw, width, height)) : nullptr;
        if (rw) SDL_RWclose(rw);
        if (!svg) return nullptr;
        if (svg->w == width && svg->h == height) return svg;
        // The rasteriser keeps the picture's aspect; stretch to the drawn one.
        out = NewSurface(width, height);
        Stretch(svg, {0, 0, svg->w, svg->h}, out, {0, 0, width, height});
        SDL_FreeSurface(svg);
        return out;
    }
    SDL_Surface* base = Base(path);
    if (!base) return nullptr;
    out = NewSurface(width, height);
    Stretch(base, {0, 0, base->w, base->h}, out, {0, 0, width, height});
    return out;
}

SDL_Surface* SdlTextureCache::Build(const TextureRequest& r) {
    if (!r.sliced) return Raster(*r.path, r.width, r.height);
    // Slice from a raster whose borders are about as big as drawn, so they stay crisp.
    auto natural = NaturalSize(*r.path);
    if (!natural) return nullptr;
    float scale = 1;
    if (IsSvg(*r.path) && r.srcLeft + r.srcRight > 0)
        scale = (r.left + r.right) / (r.srcLeft + r.srcRight);
    int sw = std::max(1, static_cast<int>(std::lround(natural->x * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(natural->y * scale)));
    SDL_Surface* src = (scale == 1) ? Base(*r.path) : Raster(*r.path, sw, sh);
    if (!src) return nullptr;
    sw = src->w;
    sh = src->h;
    float fx = sw / natural->x, fy = sh / natural->y;
    int sl = std::lround(r.srcLeft * fx), sr = std::lround(r.srcRight * fx);
    int sb = std::lround(r.srcBottom * fy), st = std::lround(r.srcTop * fy);
    SDL_Surface* out = NewSurface(r.width, r.height);
    int srcX[4] = {0, sl, sw - sr, sw}, srcY[4] = {0, st, sh - sb, sh};
    int dstX[4] = {0, r.left, r.width - r.right, r.width},
        dstY[4] = {0, r.top, r.height - r.bottom, r.height};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !r.fillCenter) continue;
            Stretch(
                src, {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]},
                out, {dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]});
        }
    if (src != Base(*r.path)) SDL_FreeSurface(src);
    return out;
}

SdlTextureCache::Entry SdlTextureCache::Get(const TextureRequest& r) {
    if (!r.path || r.width <= 0 || r.height <= 0) return {};
    std::string key = KeyOf(r);
    auto it = variants_.find(key);
    if (it == variants_.end()) {
        ++builds_;
        SDL_Surface* surface = Build(r);
        bool opaque = false;
        if (surface) {
            Mirror(surface, r.flipX, r.flipY);
            opaque = IsOpaque(surface);
        }
        // Unreadable images are remembered too, so a missing file costs one attempt.
        lru_.push_front(key);
        size_t bytes = surface ? static_cast<size_t>(surface->pitch) * surface->h : 0;
        it = variants_.emplace(key, Variant{surface, nullptr, *r.path, opaque, bytes, lru_.begin()})
                 .first;
        ++variantsPerPath_[*r.path];
        bytes_ += bytes;
        Evict();
    } else {
        lru_.splice(lru_.begin(), lru_, it->second.lru);
    }
    return {it->second.surface, it->second.opaque, &it->first};
}

int SdlTextureCache::SteppedSize(int size) {
    if (size <= 8) return std::max(1, size);
    int octave = 1;
    while (octave * 2 <= size) octave *= 2;
    int step = std::max(1, octave / 8);
    return (size + step - 1) / step * step;
}

SdlTextureCache::Entry SdlTextureCache::Choose(const TextureRequest& r, bool& exact) {
    exact = true;
    if (!r.path || r.width <= 0 || r.height <= 0) return {};
    std::string key = KeyOf(r);
    if (variants_.count(key) || !variantsPerPath_.count(*r.path)) return Get(r);
    auto last = missedLast_.find(key);
    int frames = (last == missedLast_.end() ? 0 : last->second) + 1;
    if (frames >= kSteadyFrames) return Get(r);
    missedNow_[std::move(key)] = frames;
    exact = false;
    TextureRequest near = r;
    near.width = SteppedSize(r.width);
    near.height = SteppedSize(r.height);
    if (r.sliced) {
        // Borders keep their share of the size, so the stretched slice looks like the exact one.
        auto scaled = [](int v, int to, int from) {
            return static_cast<int>(std::lround(double(v) * to / from));
        };
        near.left = scaled(r.left, near.width, r.width);
        near.right = scaled(r.right, near.width, r.width);
        near.bottom = scaled(r.bottom, near.height, r.height);
        near.top = scaled(r.top, near.height, r.height);
    }
    return Get(near);
}

void SdlTextureCache::EndFrame() {
    std::swap(missedNow_, missedLast_);
    missedNow_.clear();
}

const AffineSource* SdlTextureCache::AffineOf(const Entry& entry) {
    if (!entry.key) return nullptr;
    auto it = variants_.find(*entry.key);
    if (it == variants_.end() || !it->second.surface) return nullptr;
    Variant& v = it->second;
    if (!v.affine) {
        SDL_Surface* s = v.surface;
        v.affine = std::make_unique<AffineSource>(
            AffineSource::From(static_cast<const uint32_t*>(s->pixels), s->pitch, s->w, s->h));
        v.bytes += v.affine->Bytes();
        bytes_ += v.affine->Bytes();
    }
    return v.affine.get();
}

void SdlTextureCache::Forget(std::unordered_map<std::string, Variant>::iterator it) {
    bytes_ -= it->second.bytes;
    SDL_FreeSurface(it->second.surface);
    if (auto p = variantsPerPath_.find(it->second.path);
        p != variantsPerPath_.end() && --p->second <= 0)
        variantsPerPath_.erase(p);
    variants_.erase(it);
}

void SdlTextureCache::Evict() {
    // The newest variant always stays: it is about to be drawn.
    while ((bytes_ > kBudgetBytes || variants_.size() > 1024) && lru_.size() > 1) {
        Forget(variants_.find(lru_.back()));
        lru_.pop_back();
    }
}

}  // namespace platform::sdl
