#pragma once
// Sprite pictures, made once per file and drawn size: PNGs are decoded once and stretched
// smoothly to each size they are drawn at, SVGs are rasterised at that size, and nine-sliced
// sprites are composed at their size, so a frame only copies pixels 1:1. Each variant is an
// ARGB8888 surface (blitted by SoftBlit); its premultiplied, bordered copy for the affine blit is
// made only when it must be drawn turned or stretched.
//
// A picture whose size changes from frame to frame (a part that squashes on the beat, a light
// that breathes) is not rasterised anew each frame: it is drawn stretched from a cached variant
// within kNearBand of the size, and a new variant (of a stepped size) is made only when none is
// that near. A size that holds for kSteadyFrames frames gets its exact raster. A picture whose
// raster is one flat colour is never rasterised again: every size is a view into one filled
// sheet. Least recently used variants go when the cache outgrows its budget, but never one drawn
// this frame, so a frame's own pictures cannot push each other out. Main thread only.
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "platform/sdl/AffineBlit.h"

struct SDL_Surface;

namespace platform::sdl {

struct TextureRequest {
    const std::string* path = nullptr;
    // The path's number (engine::PictureIds) when the caller has it; 0: looked up from path.
    std::uint32_t picture = 0;
    int width = 0, height = 0;  // pixels drawn
    bool sliced = false;
    // Sliced: the borders in image pixels, and in drawn pixels.
    float srcLeft = 0, srcBottom = 0, srcRight = 0, srcTop = 0;
    int left = 0, bottom = 0, right = 0, top = 0;
    bool fillCenter = true;
    bool flipX = false, flipY = false;
};

// What tells one cached variant from another: the picture, its drawn size, a sliced one's drawn
// borders, and the flags below. Numbers only, so a lookup hashes a few integers.
struct VariantKey {
    static constexpr std::uint8_t kSliced = 1, kFillCenter = 2, kFlipX = 4, kFlipY = 8;
    std::uint32_t picture = 0;
    int width = 0, height = 0;
    int left = 0, bottom = 0, right = 0, top = 0;  // sliced only
    std::uint8_t flags = 0;                        // kFillCenter only with kSliced
    bool operator==(const VariantKey&) const = default;
    // The key of everything that may stand in for this variant: same picture and flags.
    VariantKey Family() const { return {picture, 0, 0, 0, 0, 0, 0, flags}; }
};

struct VariantKeyHash {
    size_t operator()(const VariantKey& k) const;
};

class SdlTextureCache {
public:
    // A 1920x1080 stage with its whole cast holds about 40 MB of variants and affine copies.
    static constexpr size_t kBudgetBytes = 64u << 20;
    // A cached variant is near enough to be drawn stretched when its width and height are each
    // within this factor of the drawn ones: a bilinear stretch that small looks like the raster.
    static constexpr float kNearBand = 1.3f;

    // `assetRoot`: the folder relative sprite paths start from.
    explicit SdlTextureCache(std::string assetRoot);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The image's natural size in pixels; nothing when it cannot be read (logged once).
    std::optional<engine::Vector2> NaturalSize(const std::string& path);
    // The same by the path's number (engine::PictureIds).
    std::optional<engine::Vector2> NaturalSize(std::uint32_t picture);

private:
    struct Variant;

public:
    // Good until the next call that may build or evict (the next Choose or Get).
    struct Entry {
        SDL_Surface* surface = nullptr;  // nullptr: the image is unreadable
        bool opaque = false;  // every pixel has full alpha: it may be copied, not blended
        const VariantKey* key = nullptr;
        Variant* variant = nullptr;  // the cache's own record (for AffineOf)
    };
    // A texture of exactly request.width x request.height.
    Entry Get(const TextureRequest& request);
    // Frames a size must hold before it gets a raster of its own.
    static constexpr int kSteadyFrames = 6;

    // The variant to draw `request` from this frame: the exact size when it is cached, when the
    // picture has no variant yet, when the picture is one flat colour, or when the size has held
    // for kSteadyFrames (`exact` true); otherwise the nearest cached variant within kNearBand, or
    // failing that a new one of the stepped size, to be drawn stretched (`exact` false).
    Entry Choose(const TextureRequest& request, bool& exact);
    // Call once a frame, after drawing: sizes not asked for this frame start counting again, and
    // the frame's variants may be evicted from now on.
    void EndFrame();
    // The entry's pixels prepared for the affine blit, made on first use.
    const AffineSource* AffineOf(const Entry& entry);
    // The size `size` is rounded up to for stretched drawing: a few steps per octave, so a
    // smoothly changing size reuses a handful of variants.
    static int SteppedSize(int size);
    // Drops every texture and decoded image.
    void Clear();

    size_t VariantCount() const { return variants_.size(); }
    // Pixels held: variants, their affine copies and the flat colours' sheets.
    size_t VariantBytes() const { return bytes_; }
    // Rasterisations and stretches done so far (each is a miss).
    size_t BuildCount() const { return builds_; }
    // Sizes of flat-colour pictures served from their sheet (no raster).
    size_t FlatCount() const { return flats_; }

private:
    // Get for a request whose picture number and key are already made (each draw asks through
    // Choose first).
    Entry Get(const TextureRequest& request, const VariantKey& key);
    // Variants kept at most, whatever their bytes (flat views aside).
    static constexpr size_t kMaxRasters = 1024;
    // Flat views cost no pixels but a long note's body asks for a new one each frame: past this
    // many, the views not drawn this frame go at the frame's end.
    static constexpr size_t kMaxFlatViews = 512;
    struct Variant {
        SDL_Surface* surface = nullptr;  // for a flat picture: a view into its sheet
        std::unique_ptr<AffineSource> affine;
        bool opaque = false;
        bool flat = false;  // a view into a flat picture's sheet
        size_t bytes = 0;
        size_t usedFrame = 0;
        std::list<VariantKey>::iterator lru;
    };
    using VariantMap = std::unordered_map<VariantKey, Variant, VariantKeyHash>;
    // One flat colour filled once, at the largest size asked for; its variants are views into it.
    struct FlatSheet {
        SDL_Surface* surface = nullptr;
        std::vector<VariantKey> views;
    };
    static VariantKey KeyOf(const TextureRequest& request);
    static Entry EntryOf(VariantMap::value_type& variant);
    std::string Resolve(const std::string& path) const;
    // `picture` is `path`'s number.
    SDL_Surface* Base(std::uint32_t picture, const std::string& path);
    // A surface over a live run-time texture's pixels (no copy); null once it is released.
    SDL_Surface* TextureBase(const std::string& path);
    void DropReleasedTextures();
    SDL_Surface* Build(const TextureRequest& request);
    SDL_Surface* Raster(const std::string& path, int width, int height);
    // A view of `width` x `height` into the flat picture's sheet, which grows to hold it.
    SDL_Surface* FlatView(const VariantKey& key);
    // Whether the first raster of `path` (big enough to tell) is one colour, remembered.
    void LearnFlatness(const TextureRequest& request, SDL_Surface* surface);
    bool IsFlat(std::uint32_t picture) const;
    // `flat`: the surface is a view into a sheet.
    VariantMap::iterator Insert(const VariantKey& key, SDL_Surface* surface, bool flat);
    // The cached variant of `key`'s family nearest its size within kNearBand, or nullptr.
    VariantMap::value_type* Nearest(const VariantKey& key);
    void Touch(Variant& v);
    void Evict();
    void Forget(VariantMap::iterator it);

    std::string assetRoot_;
    // Decoded files by picture number (numbers are small and dense).
    struct BaseSlot {
        bool loaded = false;
        SDL_Surface* surface = nullptr;  // nullptr once loaded: unreadable
    };
    std::vector<BaseSlot> bases_;
    struct TextureSurface {
        std::weak_ptr<const engine::Texture> texture;
        SDL_Surface* surface = nullptr;
    };
    std::unordered_map<std::string, TextureSurface> textureBases_;
    VariantMap variants_;
    std::list<VariantKey> lru_;  // most recent first
    // Variants that may stand in for each other (same picture, mirroring and slicing), by
    // VariantKey::Family.
    // (Pointers to the map's entries, which stay put while the map grows.)
    std::unordered_map<VariantKey, std::vector<VariantMap::value_type*>, VariantKeyHash> families_;
    // Per picture: its one colour, or nothing when it has more; absent until a raster tells.
    std::unordered_map<std::uint32_t, std::optional<uint32_t>> flatness_;
    std::unordered_map<std::uint32_t, FlatSheet> sheets_;
    // Exact sizes asked for but not built: for how many frames running, this frame and last.
    std::unordered_map<VariantKey, int, VariantKeyHash> missedNow_, missedLast_;
    size_t bytes_ = 0;
    size_t builds_ = 0;
    size_t flats_ = 0;
    size_t flatViews_ = 0;  // in variants_
    size_t frame_ = 1;
};

}  // namespace platform::sdl
