/*
 * Turns a picture request into a ready ARGB8888 surface and keeps it for later frames. Choose
 * looks for the exact key, then either builds it through Get or lends a near or stepped size. Get
 * takes a view of a flat colour's sheet or has Build make a raster, and Insert records the result.
 * The variant map, recency list, family lists, sheet lists and byte total describe the same
 * variants, so Insert and Forget change them together. Touch stamps a variant with the frame
 * number, Evict stops at the current stamp, and EndFrame moves the number on.
 */
#include "platform/sdl/SdlTextureCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/PictureIds.h"

namespace platform::sdl {
namespace {

bool IsSvg(const std::string& path) {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".svg";
}

// Takes over `s`: the result is either `s` itself or a converted copy with `s` already freed, even
// when the conversion fails. The caller frees only what comes back.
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
    // Zero is fully transparent in ARGB8888, so whatever a caller leaves undrawn, such as the
    // hollow centre of a sliced sprite, shows nothing.
    if (s) SDL_FillRect(s, nullptr, 0);
    return s;
}

// Smooth copy of `from` (in `src`) onto `to` (in `dst`); empty rectangles are skipped.
void Stretch(SDL_Surface* src, SDL_Rect from, SDL_Surface* dst, SDL_Rect to) {
    if (from.w <= 0 || from.h <= 0 || to.w <= 0 || to.h <= 0) return;
    if (from.w == to.w && from.h == to.h) {
        // Without this the blit would blend by alpha over the transparent target and alter
        // half-transparent pixels instead of copying them. The mode stays set on `src` afterwards.
        SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(src, &from, dst, &to);
        return;
    }
    SDL_SoftStretchLinear(src, &from, dst, &to);
}

// Works in place, so the surface must belong to the caller alone. Pixels are four bytes, which is
// why the pitch is divided by 4 to step rows. With five rows the vertical flip swaps 0 with 4 and
// 1 with 3, and row 2 stays where it is.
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
        // Rows are found through the pitch in bytes, since a surface may pad its rows beyond the
        // visible width.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 255) return false;
    }
    return true;
}

// Smaller rasters may be one colour only because they are small.
constexpr int kFlatProbeSize = 16;

// Compares whole pixels, alpha included, so a fully transparent picture is one colour too and
// yields the value 0, which differs from nullopt. The surface must have at least one pixel.
std::optional<uint32_t> OneColour(SDL_Surface* s) {
    const uint32_t first = *static_cast<const uint32_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if (row[x] != first) return std::nullopt;
    }
    return first;
}

// How far apart two sizes are: the larger of the two axes' log ratios.
float Distance(int w0, int h0, int w1, int h1) {
    // The absolute logarithm treats growing and shrinking alike: twice the width and half the
    // width are equally far, about 0.69. All sizes must be above zero.
    return std::max(std::abs(std::log(float(w0) / w1)), std::abs(std::log(float(h0) / h1)));
}

// The request with its picture's number filled in.
TextureRequest Numbered(const TextureRequest& r) {
    // Works on a copy, so the caller's request keeps its 0. The path must not be null when the
    // number is missing; Get and Choose check that first.
    TextureRequest n = r;
    if (!n.picture) n.picture = engine::PictureIds::Of(*r.path);
    return n;
}

}  // namespace

size_t VariantKeyHash::operator()(const VariantKey& k) const {
    // Fold the fields with an odd multiplier; the tables then take the result modulo a prime.
    uint64_t h = k.picture;
    // The cast keeps a negative value from spreading its sign over the upper 32 bits. Multiplying
    // after each field makes the order count, so 20x10 and 10x20 hash differently.
    for (int v : {k.width, k.height, k.left, k.bottom, k.right, k.top, int{k.flags}})
        h = (h ^ static_cast<uint32_t>(v)) * 0x9e3779b97f4a7c15ull;
    // Multiplication carries only upwards, so the low bits never learn of the high ones; the shift
    // brings those down.
    return static_cast<size_t>(h ^ (h >> 29));
}

VariantKey SdlTextureCache::KeyOf(const TextureRequest& r) {
    VariantKey k;
    k.picture = r.picture;
    k.width = r.width;
    k.height = r.height;
    // Borders and fillCenter enter the key only for sliced requests, so leftover values in a plain
    // request cannot split one picture into several variants. A sliced, filled and x-flipped
    // request has flags 1 + 2 + 4 = 7.
    if (r.sliced) {
        k.left = r.left;
        k.bottom = r.bottom;
        k.right = r.right;
        k.top = r.top;
        k.flags |= VariantKey::kSliced | (r.fillCenter ? VariantKey::kFillCenter : 0);
    }
    if (r.flipX) k.flags |= VariantKey::kFlipX;
    if (r.flipY) k.flags |= VariantKey::kFlipY;
    return k;
}

SdlTextureCache::SdlTextureCache(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {}

SdlTextureCache::~SdlTextureCache() {
    Clear();
}

// Every Entry and affine pointer handed out earlier is dead after this. The frame number and the
// build and flat counters run on.
void SdlTextureCache::Clear() {
    for (auto& [key, v] : variants_) SDL_FreeSurface(v.surface);
    variants_.clear();
    families_.clear();
    for (auto& [path, sheet] : sheets_) SDL_FreeSurface(sheet.surface);
    sheets_.clear();
    flatness_.clear();
    missedNow_.clear();
    missedLast_.clear();
    lru_.clear();
    bytes_ = 0;
    flatViews_ = 0;
    for (const BaseSlot& b : bases_) SDL_FreeSurface(b.surface);
    bases_.clear();
    for (auto& [path, t] : textureBases_) SDL_FreeSurface(t.surface);
    textureBases_.clear();
}

// Only a weak reference is kept, so the cache never prolongs a texture's life. Once the texture is
// gone its surface points at released pixels and is dropped before anything can be drawn from it.
SDL_Surface* SdlTextureCache::TextureBase(const std::string& path) {
    std::shared_ptr<const engine::Texture> texture = engine::Texture::Find(path);
    auto it = textureBases_.find(path);
    if (it != textureBases_.end()) {
        if (texture) return it->second.surface;
        SDL_FreeSurface(it->second.surface);
        textureBases_.erase(it);
    }
    if (!texture) return nullptr;
    // Sweeping whenever a new surface is needed keeps those of released textures from piling up
    // when their paths are never asked for again.
    DropReleasedTextures();
    // The texture's pixels never change, so the surface can point at them for as long as it lives.
    void* pixels = const_cast<std::uint32_t*>(texture->Pixels());
    // SDL does not own pixels handed to it this way, so freeing the surface leaves them to the
    // texture. The pitch of width * 4 means the rows lie without gaps.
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

// With the root "assets", "ui/a.png" becomes "assets/ui/a.png", while "/tmp/a.png" is left as it
// is.
std::string SdlTextureCache::Resolve(const std::string& path) const {
    if (path.empty() || path[0] == '/' || assetRoot_.empty()) return path;
    return assetRoot_ + "/" + path;
}

// The result stays the cache's property and must not be freed or written to. The `loaded` flag
// tells a file not tried yet from one that failed: the latter returns nullptr at once, with no
// second read or log line.
SDL_Surface* SdlTextureCache::Base(std::uint32_t picture, const std::string& path) {
    if (picture < bases_.size() && bases_[picture].loaded) return bases_[picture].surface;
    // Run-time textures are never kept here: TextureBase follows whether they still live.
    if (engine::Texture::IsTexturePath(path)) return TextureBase(path);
    SDL_Surface* s = ToArgb(IMG_Load(Resolve(path).c_str()));
    if (!s) engine::Log::Write("image: cannot load " + path + ": " + IMG_GetError());
    if (picture >= bases_.size()) bases_.resize(picture + 1);
    bases_[picture] = {true, s};
    return s;
}

std::optional<engine::Vector2> SdlTextureCache::NaturalSize(const std::string& path) {
    return NaturalSize(engine::PictureIds::Of(path));
}

std::optional<engine::Vector2> SdlTextureCache::NaturalSize(std::uint32_t picture) {
    if (!picture) return std::nullopt;
    // The slot is checked here first so that a decoded picture needs no lookup of its path.
    SDL_Surface* s = picture < bases_.size() && bases_[picture].loaded
                         ? bases_[picture].surface
                         : Base(picture, engine::PictureIds::PathOf(picture));
    if (!s) return std::nullopt;
    return engine::Vector2{static_cast<float>(s->w), static_cast<float>(s->h)};
}

// Returns a new surface that the caller owns, or nullptr when the picture cannot be read.
SDL_Surface* SdlTextureCache::Raster(const std::string& path, int width, int height) {
    SDL_Surface* out = nullptr;
    if (IsSvg(path)) {
        SDL_RWops* rw = SDL_RWFromFile(Resolve(path).c_str(), "rb");
        SDL_Surface* svg = rw ? ToArgb(IMG_LoadSizedSVG_RW(rw, width, height)) : nullptr;
        // The sized SVG loader leaves the stream open, so it is closed here whether or not the
        // loading worked.
        if (rw) SDL_RWclose(rw);
        if (!svg) return nullptr;
        if (svg->w == width && svg->h == height) return svg;
        // The rasteriser keeps the picture's aspect; stretch to the drawn one.
        out = NewSurface(width, height);
        Stretch(svg, {0, 0, svg->w, svg->h}, out, {0, 0, width, height});
        SDL_FreeSurface(svg);
        return out;
    }
    SDL_Surface* base = Base(engine::PictureIds::Of(path), path);
    if (!base) return nullptr;
    // A copy is made even at the natural size, because the result may be mirrored in place and is
    // freed with its variant, while the base must stay intact for other sizes.
    out = NewSurface(width, height);
    Stretch(base, {0, 0, base->w, base->h}, out, {0, 0, width, height});
    return out;
}

SDL_Surface* SdlTextureCache::Build(const TextureRequest& r) {
    if (!r.sliced) return Raster(*r.path, r.width, r.height);
    // Slice from a raster whose borders are about as big as drawn, so they stay crisp.
    auto natural = NaturalSize(r.picture);
    if (!natural) return nullptr;
    float scale = 1;
    // Only an SVG gains detail from a larger raster. With source borders of 10 + 10 and drawn ones
    // of 20 + 20 the scale is 2, so a 60x60 picture is sliced from a 120x120 raster.
    if (IsSvg(*r.path) && r.srcLeft + r.srcRight > 0)
        scale = (r.left + r.right) / (r.srcLeft + r.srcRight);
    int sw = std::max(1, static_cast<int>(std::lround(natural->x * scale)));
    int sh = std::max(1, static_cast<int>(std::lround(natural->y * scale)));
    SDL_Surface* base = Base(r.picture, *r.path);
    // At scale 1 the shared base is borrowed, otherwise `src` is a raster of our own; the
    // comparison with `base` at the end decides whether it is freed.
    SDL_Surface* src = (scale == 1) ? base : Raster(*r.path, sw, sh);
    if (!src) return nullptr;
    sw = src->w;
    sh = src->h;
    // Taken from the raster's real size, since rounding moves it off `scale`: 33 pixels at 1.5
    // become 50, a factor of about 1.515.
    float fx = sw / natural->x, fy = sh / natural->y;
    int sl = std::lround(r.srcLeft * fx), sr = std::lround(r.srcRight * fx);
    int sb = std::lround(r.srcBottom * fy), st = std::lround(r.srcTop * fy);
    SDL_Surface* out = NewSurface(r.width, r.height);
    // Cut lines run from the top down, so the top border comes first. In the 120-pixel raster with
    // borders of 20 they are 0, 20, 100, 120.
    int srcX[4] = {0, sl, sw - sr, sw}, srcY[4] = {0, st, sh - sb, sh};
    // Drawn 200 wide with borders of 20, the lines are 0, 20, 180, 200: corners keep their size
    // and the middle goes from 80 to 160. If the borders exceed the width, the middle comes out
    // negative and Stretch skips it.
    int dstX[4] = {0, r.left, r.width - r.right, r.width},
        dstY[4] = {0, r.top, r.height - r.bottom, r.height};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !r.fillCenter) continue;
            Stretch(
                src, {srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]},
                out, {dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]});
        }
    if (src != base) SDL_FreeSurface(src);
    return out;
}

bool SdlTextureCache::IsFlat(std::uint32_t picture) const {
    auto it = flatness_.find(picture);
    // The test is whether a colour is stored, not its value, so a fully transparent picture counts
    // as flat. A picture not judged yet counts as not flat.
    return it != flatness_.end() && it->second;
}

void SdlTextureCache::LearnFlatness(const TextureRequest& r, SDL_Surface* surface) {
    // Run-time textures are not files: their path may name other pixels later.
    if (r.sliced || engine::Texture::IsTexturePath(*r.path) || flatness_.count(r.picture)) return;
    // Nothing is stored for a small raster, so a later, larger one can still decide. A 200x8
    // raster leaves the question open.
    if (surface->w < kFlatProbeSize || surface->h < kFlatProbeSize) return;
    // An empty value is stored as well: it means several colours were found, and the picture is
    // not scanned again.
    flatness_[r.picture] = OneColour(surface);
}

// Call only when IsFlat holds for the picture, as the stored colour is read without a check.
SDL_Surface* SdlTextureCache::FlatView(const VariantKey& key) {
    const int width = key.width, height = key.height;
    FlatSheet& sheet = sheets_[key.picture];
    if (!sheet.surface || sheet.surface->w < width || sheet.surface->h < height) {
        // Views point into the old sheet: they go with it and are made again when asked for.
        std::vector<VariantKey> views = std::move(sheet.views);
        // Forget removes each key from this same list, so the loop below walks the moved-out copy
        // instead.
        sheet.views.clear();
        for (const VariantKey& view : views)
            if (auto it = variants_.find(view); it != variants_.end()) Forget(it);
        // Growing in steps saves a new sheet for each pixel of growth, and neither side ever
        // shrinks. A request for 200x20 makes a 208x20 sheet; 20x200 after it makes 208x208.
        int w = SteppedSize(width), h = SteppedSize(height);
        if (sheet.surface) {
            w = std::max(w, sheet.surface->w);
            h = std::max(h, sheet.surface->h);
            // The sheet's pixels are charged here once and its views count as zero bytes, so this
            // must come off before the surface is freed.
            bytes_ -= static_cast<size_t>(sheet.surface->pitch) * sheet.surface->h;
            SDL_FreeSurface(sheet.surface);
        }
        sheet.surface = NewSurface(w, h);
        if (!sheet.surface) return nullptr;
        SDL_FillRect(sheet.surface, nullptr, *flatness_[key.picture]);
        bytes_ += static_cast<size_t>(sheet.surface->pitch) * sheet.surface->h;
    }
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
        sheet.surface->pixels, width, height, 32, sheet.surface->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (view) sheet.views.push_back(key);
    return view;
}

// The key must not be cached yet, or the recency and family lists would hold it twice. A flat
// view's opacity follows from its colour, without a scan.
SdlTextureCache::VariantMap::iterator SdlTextureCache::Insert(const VariantKey& key,
                                                              SDL_Surface* surface, bool flat) {
    bool opaque = false;
    size_t bytes = 0;
    if (surface) {
        opaque = flat ? (*flatness_[key.picture] >> 24) == 255 : IsOpaque(surface);
        if (!flat) bytes = static_cast<size_t>(surface->pitch) * surface->h;
    }
    // Unreadable images are remembered too, so a missing file costs one attempt.
    lru_.push_front(key);
    Variant v;
    v.surface = surface;
    v.opaque = opaque;
    v.flat = flat;
    v.bytes = bytes;
    v.usedFrame = frame_;
    v.lru = lru_.begin();
    if (flat) ++flatViews_;
    auto it = variants_.emplace(key, std::move(v)).first;
    families_[key.Family()].push_back(&*it);
    bytes_ += bytes;
    // The new variant carries the current frame number, so Evict cannot remove it and `it` stays
    // valid.
    Evict();
    return it;
}

void SdlTextureCache::Touch(Variant& v) {
    // Splicing moves the node without invalidating the stored iterator. Moving and stamping
    // together keep frame numbers falling from front to back, which Evict relies on to stop early.
    lru_.splice(lru_.begin(), lru_, v.lru);
    v.usedFrame = frame_;
}

SdlTextureCache::Entry SdlTextureCache::EntryOf(VariantMap::value_type& v) {
    return {v.second.surface, v.second.opaque, &v.first, &v.second};
}

SdlTextureCache::Entry SdlTextureCache::Get(const TextureRequest& request) {
    if (!request.path || request.width <= 0 || request.height <= 0) return {};
    const TextureRequest r = Numbered(request);
    return Get(r, KeyOf(r));
}

SdlTextureCache::Entry SdlTextureCache::Get(const TextureRequest& r, const VariantKey& key) {
    auto it = variants_.find(key);
    if (it != variants_.end()) {
        Touch(it->second);
        return EntryOf(*it);
    }
    SDL_Surface* surface = nullptr;
    // A sliced sprite may have an empty centre, which a view of plain colour cannot show, so it is
    // built even when its picture is flat.
    const bool flat = !r.sliced && IsFlat(r.picture);
    if (flat) {
        ++flats_;
        surface = FlatView(key);
    } else {
        ++builds_;
        surface = Build(r);
        if (surface) {
            // Build always returns a surface of its own, so mirroring it leaves the decoded
            // picture untouched.
            Mirror(surface, r.flipX, r.flipY);
            LearnFlatness(r, surface);
        }
    }
    it = Insert(key, surface, flat);
    return EntryOf(*it);
}

// Splits each octave into eight steps and never rounds down: 100 lies in the octave from 64, the
// step is 8, and the result is 104. Sizes below 16 keep every pixel, and anything under 1 becomes
// 1.
int SdlTextureCache::SteppedSize(int size) {
    if (size <= 8) return std::max(1, size);
    int octave = 1;
    while (octave * 2 <= size) octave *= 2;
    int step = std::max(1, octave / 8);
    return (size + step - 1) / step * step;
}

SdlTextureCache::VariantMap::value_type* SdlTextureCache::Nearest(const VariantKey& r) {
    auto family = families_.find(r.Family());
    if (family == families_.end()) return nullptr;
    VariantMap::value_type* best = nullptr;
    // The limit is ln 1.3, about 0.262. For a 100x100 request a cached 80x100 (0.223) qualifies
    // and 135x100 (0.300) does not.
    float bestDistance = std::log(kNearBand);
    for (VariantMap::value_type* entry : family->second) {
        const SDL_Surface* s = entry->second.surface;
        // An unreadable picture stays unreadable at any size: no new attempt.
        if (!s) return entry;
        float d = Distance(s->w, s->h, r.width, r.height);
        if (d <= bestDistance) {
            best = entry;
            bestDistance = d;
        }
    }
    return best;
}

SdlTextureCache::Entry SdlTextureCache::Choose(const TextureRequest& request, bool& exact) {
    exact = true;
    if (!request.path || request.width <= 0 || request.height <= 0) return {};
    const TextureRequest r = Numbered(request);
    const VariantKey key = KeyOf(r);
    if (auto it = variants_.find(key); it != variants_.end()) {
        Touch(it->second);
        return EntryOf(*it);
    }
    // Forget removes a family once it is empty, so a missing one means there is nothing to stretch
    // from and the exact size is built at once.
    if (!families_.count(key.Family())) return Get(r, key);
    if (!r.sliced && IsFlat(r.picture)) return Get(r, key);
    auto last = missedLast_.find(key);
    // Counts from last frame's table, so asking several times in one frame adds only one. Five
    // frames are drawn stretched, and the sixth in a row builds the exact raster.
    int frames = (last == missedLast_.end() ? 0 : last->second) + 1;
    if (frames >= kSteadyFrames) return Get(r, key);
    missedNow_[key] = frames;
    exact = false;
    if (auto* near = Nearest(key)) {
        Touch(near->second);
        return EntryOf(*near);
    }
    TextureRequest stepped = r;
    stepped.width = SteppedSize(r.width);
    stepped.height = SteppedSize(r.height);
    if (r.sliced) {
        // Borders keep their share of the size, so the stretched slice looks like the exact one.
        auto scaled = [](int v, int to, int from) {
            return static_cast<int>(std::lround(double(v) * to / from));
        };
        // A left border of 20 in a width of 100 becomes 21 at the stepped width of 104.
        stepped.left = scaled(r.left, stepped.width, r.width);
        stepped.right = scaled(r.right, stepped.width, r.width);
        stepped.bottom = scaled(r.bottom, stepped.height, r.height);
        stepped.top = scaled(r.top, stepped.height, r.height);
    }
    Entry entry = Get(stepped);
    // A size already on a step, such as 104, is unchanged by rounding, so the new variant is the
    // exact one after all.
    exact = entry.key && *entry.key == key;
    return entry;
}

void SdlTextureCache::EndFrame() {
    // This frame's counts become last frame's. A size that was not asked for is missing from them
    // and starts again at 1.
    std::swap(missedNow_, missedLast_);
    missedNow_.clear();
    if (flatViews_ > kMaxFlatViews) {
        // Keys are gathered first because Forget erases from the map being walked.
        std::vector<VariantKey> stale;
        for (const auto& [key, v] : variants_)
            if (v.flat && v.usedFrame != frame_) stale.push_back(key);
        for (const VariantKey& key : stale) Forget(variants_.find(key));
    }
    // Must follow the sweep above: with the number already raised, the views just drawn would look
    // stale too.
    ++frame_;
}

const AffineSource* SdlTextureCache::AffineOf(const Entry& entry) {
    if (!entry.variant || !entry.variant->surface) return nullptr;
    Variant& v = *entry.variant;
    if (!v.affine) {
        SDL_Surface* s = v.surface;
        v.affine = std::make_unique<AffineSource>(
            AffineSource::From(static_cast<const uint32_t*>(s->pixels), s->pitch, s->w, s->h));
        // Added to the variant as well as to the total, so that Forget later takes off the same
        // amount.
        v.bytes += v.affine->Bytes();
        bytes_ += v.affine->Bytes();
        Evict();  // the entry itself was drawn this frame, so it stays
    }
    return v.affine.get();
}

// The key and address used for the lookups live in the map's own node, so that node is erased
// last. A flat picture's sheet stays, along with its bytes.
void SdlTextureCache::Forget(VariantMap::iterator it) {
    Variant& v = it->second;
    bytes_ -= v.bytes;
    SDL_FreeSurface(v.surface);
    lru_.erase(v.lru);
    if (auto f = families_.find(it->first.Family()); f != families_.end()) {
        std::erase(f->second, &*it);
        if (f->second.empty()) families_.erase(f);
    }
    if (v.flat) {
        --flatViews_;
        if (auto sheet = sheets_.find(it->first.picture); sheet != sheets_.end())
            std::erase(sheet->second.views, it->first);
    }
    variants_.erase(it);
}

// May end above the limits when everything left was drawn this frame. Flat views at the old end go
// as well, though they free no pixels, so that older rasters behind them can be reached.
void SdlTextureCache::Evict() {
    // Oldest first, but never a variant drawn this frame: the ones behind it were drawn this
    // frame too, and dropping them would only make the next frame build them again.
    while ((bytes_ > kBudgetBytes || variants_.size() - flatViews_ > kMaxRasters) &&
           !lru_.empty()) {
        auto it = variants_.find(lru_.back());
        if (it->second.usedFrame == frame_) break;
        Forget(it);
    }
}

}  // namespace platform::sdl
