/*
 * Creates run-time textures and lets them be found by a generated path. The registry holds weak
 * pointers, so holders alone decide a texture's lifetime, and the destructor removes its entry.
 * One mutex guards the map.
 */
#include "engine/render/Texture.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

constexpr std::string_view kPrefix = "texture:";

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<const Texture>> live;
    // Atomic because Create takes a number before it locks the mutex.
    std::atomic<std::uint64_t> next{1};
};

Registry& R() {
    // Never freed, so a texture destroyed during static destruction still finds the mutex and map.
    static auto& r = *new Registry;
    return r;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint32_t> argb, std::string path)
    : width_(width), height_(height), argb_(std::move(argb)), path_(std::move(path)) {}

Texture::~Texture() {
    std::lock_guard lock(R().mutex);
    R().live.erase(path_);
}

std::shared_ptr<const Texture> Texture::Create(int width, int height,
                                               std::vector<std::uint32_t> argb) {
    // The cast makes the product size_t; 50000 x 50000 would overflow an int.
    if (width <= 0 || height <= 0 || argb.size() != static_cast<size_t>(width) * height)
        throw std::invalid_argument("Texture: pixel count does not match the size");
    std::string path = std::string(kPrefix) + std::to_string(R().next++);
    std::shared_ptr<const Texture> texture(new Texture(width, height, std::move(argb), path));
    // Locked after the texture is declared, so if the insert throws, the mutex is released before
    // the destructor needs it.
    std::lock_guard lock(R().mutex);
    R().live[path] = texture;
    return texture;
}

std::shared_ptr<const Texture> Texture::Find(std::string_view path) {
    if (!IsTexturePath(path)) return nullptr;
    std::lock_guard lock(R().mutex);
    auto it = R().live.find(std::string(path));
    // Gives null when the last holder has let go but the destructor has not yet erased the entry.
    return it == R().live.end() ? nullptr : it->second.lock();
}

bool Texture::IsTexturePath(std::string_view path) {
    return path.substr(0, kPrefix.size()) == kPrefix;
}

size_t Texture::LiveCount() {
    std::lock_guard lock(R().mutex);
    return R().live.size();
}

}  // namespace engine
