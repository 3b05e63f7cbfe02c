/*
 * Turns the last drawn frame into a PNG file. CaptureToFile asks the installed source for pixels,
 * encodes them in memory through libpng and then writes the bytes to disk, so an encoding failure
 * touches no file. Failures come back as an empty image, an empty byte list or false, and the two
 * functions that write files log them. The source is shared static state without a lock.
 */
#include "platform/ScreenCapture.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace platform {
namespace {
ScreenCapture::Source& Current() {
    static auto& s = *new ScreenCapture::Source;
    return s;
}

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}
// A null flush function would select libpng's default, which expects a FILE pointer and not the
// vector passed here.
void NoFlush(png_structp) {}
}  // namespace

void ScreenCapture::SetSource(Source source) {
    Current() = std::move(source);
}

RgbImage ScreenCapture::Capture() {
    RgbImage image;
    if (!Current() || !Current()(image)) return {};
    return image;
}

bool ScreenCapture::CaptureToFile(const std::string& path) {
    RgbImage image = Capture();
    if (image.Empty()) {
        engine::Log::Write("screenshot: nothing drawn yet, " + path + " not written");
        return false;
    }
    return WritePng(image, path);
}

std::vector<uint8_t> ScreenCapture::EncodePng(const RgbImage& image) {
    std::vector<uint8_t> out;
    // Widening to size_t first keeps the product out of int arithmetic; a 1280x720 image needs
    // 2764800 bytes.
    if (image.Empty() || image.pixels.size() < static_cast<size_t>(image.width) * image.height * 3)
        return out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return out;
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here, so partial output is dropped and an empty list
    // returned.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return {};
    }
    png_set_write_fn(png, &out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Screenshots are written at a run's end; a fast level keeps that frame short.
    png_set_compression_level(png, 3);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, const_cast<png_bytep>(image.pixels.data() +
                                                 static_cast<size_t>(y) * image.width * 3));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

bool ScreenCapture::WritePng(const RgbImage& image, const std::string& path) {
    std::vector<uint8_t> bytes = EncodePng(image);
    if (bytes.empty()) {
        engine::Log::Write("screenshot: PNG encoding failed for " + path);
        return false;
    }
    std::error_code ec;
    std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    // The temporary file sits beside the target, so the rename stays within one directory.
    std::string temp = path + ".part";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
        if (!f) {
            engine::Log::Write("screenshot: cannot write " + path);
            std::filesystem::remove(temp, ec);
            return false;
        }
    }
    // The block above has closed the stream, so the rename does not move a file whose last bytes
    // are still buffered.
    std::filesystem::rename(temp, target, ec);
    if (ec) {
        // Logged before the remove, which overwrites `ec`.
        engine::Log::Write("screenshot: cannot write " + path + ": " + ec.message());
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace platform
