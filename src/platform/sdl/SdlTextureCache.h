#pragma once
// Sprite pictures, made once per file and drawn size: PNGs are decoded once and stretched
// smoothly to each size they are drawn at, SVGs are rasterised at that size, and nine-sliced
// sprites are composed at their size, so a frame only copies pixels 1:1. Each variant is an
// ARGB8888 surface (blitted by SoftBlit); an SDL texture of it is made only when it must be drawn
// rotated. Least recently used variants go when the cache outgrows its budget. Main thread only.
#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace platform::sdl {

struct TextureRequest {
    const std::string* path = nullptr;
    int width = 0, height = 0;  // pixels drawn
    bool sliced = false;
    // Sliced: the borders in image pixels, and in drawn pixels.
    float srcLeft = 0, srcBottom = 0, srcRight = 0, srcTop = 0;
    int left = 0, bottom = 0, right = 0, top = 0;
    bool fillCenter = true;
    bool flipX = false, flipY = false;
};

class SdlTextureCache {
public:
    static constexpr size_t kBudgetBytes = 48u << 20;

    // `assetRoot`: the folder relative sprite paths start from.
    SdlTextureCache(SDL_Renderer* renderer, std::string assetRoot);
    ~SdlTextureCache();
    SdlTextureCache(const SdlTextureCache&) = delete;
    SdlTextureCache& operator=(const SdlTextureCache&) = delete;

    // The image's natural size in pixels; nothing when it cannot be read (logged once).
    std::optional<engine::Vector2> NaturalSize(const std::string& path);
    struct Entry {
        SDL_Surface* surface = nullptr;  // nullptr: the image is unreadable
        bool opaque = false;  // every pixel has full alpha: it may be copied, not blended
        const std::string* key = nullptr;
    };
    // A texture of exactly request.width x request.height.
    Entry Get(const TextureRequest& request);
    // An SDL texture of the entry's pixels (for rotated drawing), made on first use.
    SDL_Texture* TextureOf(const Entry& entry);
    // Drops every texture and decoded image.
    void Clear();

    size_t VariantCount() const { return variants_.size(); }
    size_t VariantBytes() const { return bytes_; }
    // Rasterisations and stretches done so far (each is a miss).
    size_t BuildCount() const { return builds_; }

private:
    struct Variant {
        SDL_Surface* surface = nullptr;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        size_t bytes = 0;
        std::list<std::string>::iterator lru;
    };
    std::string Resolve(const std::string& path) const;
    SDL_Surface* Base(const std::string& path);
    // A surface over a live run-time texture's pixels (no copy); null once it is released.
    SDL_Surface* TextureBase(const std::string& path);
    void DropReleasedTextures();
    SDL_Surface* Build(const TextureRequest& request);
    SDL_Surface* Raster(const std::string& path, int width, int height);
    void Evict();

    SDL_Renderer* renderer_;
    std::string assetRoot_;
    std::unordered_map<std::string, SDL_Surface*> bases_;  // nullptr: unreadable
    struct TextureSurface {
        std::weak_ptr<const engine::Texture> texture;
        SDL_Surface* surface = nullptr;
    };
    std::unordered_map<std::string, TextureSurface> textureBases_;
    std::unordered_map<std::string, Variant> variants_;
    std::list<std::string> lru_;  // most recent first
    size_t bytes_ = 0;
    size_t builds_ = 0;
};

}  // namespace platform::sdl
