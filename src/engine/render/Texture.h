#pragma once
// Pixels made at run time (decoded downloads), drawn like image files: a sprite whose path is the
// texture's Path() shows it. The texture stays drawable for as long as somebody holds it; once
// the last holder lets go, its path names nothing. Pixels are straight-alpha ARGB (0xAARRGGBB),
// rows top to bottom, and never change after creation.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture {
public:
    // A texture of `width` x `height` pixels; `argb` must hold exactly that many.
    static std::shared_ptr<const Texture> Create(int width, int height,
                                                 std::vector<std::uint32_t> argb);
    // The live texture a sprite path names, or null (not a texture path, or released).
    static std::shared_ptr<const Texture> Find(std::string_view path);
    // Whether `path` is of the form textures use (whether or not the texture still lives).
    static bool IsTexturePath(std::string_view path);
    // Textures alive now.
    static size_t LiveCount();

    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    const std::uint32_t* Pixels() const { return argb_.data(); }
    // The sprite path that shows this texture ("texture:N", unique for the process).
    const std::string& Path() const { return path_; }

private:
    Texture(int width, int height, std::vector<std::uint32_t> argb, std::string path);
    int width_, height_;
    std::vector<std::uint32_t> argb_;
    std::string path_;
};

}  // namespace engine
