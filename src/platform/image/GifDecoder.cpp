#include "platform/image/GifDecoder.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Log.h"

namespace platform {
namespace {

// What giflib reads from: the caller's bytes.
struct ByteSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
};

int ReadBytes(GifFileType* gif, GifByteType* out, int wanted) {
    auto* src = static_cast<ByteSource*>(gif->UserData);
    std::size_t n = std::min(src->size - src->pos, static_cast<std::size_t>(std::max(wanted, 0)));
    if (n) std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
    return static_cast<int>(n);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};
using GifHandle = std::unique_ptr<GifFileType, GifCloser>;

DecodedImage Fail(const std::string& why) {
    engine::Log::Write("error: gif: " + why);
    return {};
}

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;  // clipped to the canvas, right/bottom exclusive
};

// The canvas a browser keeps while it plays the frames.
class Compositor {
public:
    Compositor(int width, int height)
        : width_(width), height_(height), canvas_(static_cast<std::size_t>(width) * height, 0u) {}

    // Undoes the previous frame as its disposal asks, then remembers what this one needs.
    void BeginFrame(const GifImageDesc& desc, const ColorMapObject* palette, int disposal,
                    int transparent) {
        if (prevDisposal_ == DISPOSE_BACKGROUND) Clear(prevBox_);
        if (prevDisposal_ == DISPOSE_PREVIOUS && !saved_.empty()) canvas_ = saved_;
        if (disposal == DISPOSE_PREVIOUS) saved_ = canvas_;
        desc_ = desc;
        palette_ = palette;
        transparent_ = transparent;
        disposal_ = disposal;
    }
    // Draws row `row` of the frame (frame coordinates); pixels outside the canvas are dropped.
    // False when the row names a colour its palette does not have (damaged data).
    bool DrawRow(int row, const GifPixelType* line) {
        if (!palette_) return true;  // nothing to colour with: the frame stays see-through
        for (int x = 0; x < desc_.Width; ++x)
            if (line[x] >= palette_->ColorCount && line[x] != transparent_) return false;
        int y = desc_.Top + row;
        if (y < 0 || y >= height_) return true;
        std::uint32_t* out = canvas_.data() + static_cast<std::size_t>(y) * width_;
        for (int x = 0; x < desc_.Width; ++x) {
            int cx = desc_.Left + x;
            if (cx >= width_) break;
            int index = line[x];
            if (index == transparent_) continue;
            const GifColorType& c = palette_->Colors[index];
            out[cx] =
                0xFF000000u | (std::uint32_t{c.Red} << 16) | (std::uint32_t{c.Green} << 8) | c.Blue;
        }
        return true;
    }
    // The canvas as this frame leaves it on screen.
    std::vector<std::uint32_t> EndFrame() {
        prevDisposal_ = disposal_;
        prevBox_ = Clip(desc_);
        return canvas_;
    }

private:
    Box Clip(const GifImageDesc& d) const {
        Box b;
        b.left = std::clamp(d.Left, 0, width_);
        b.top = std::clamp(d.Top, 0, height_);
        b.right = std::clamp(d.Left + d.Width, 0, width_);
        b.bottom = std::clamp(d.Top + d.Height, 0, height_);
        return b;
    }
    void Clear(const Box& b) {
        for (int y = b.top; y < b.bottom; ++y)
            std::fill(canvas_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + b.left,
                      canvas_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + b.right, 0u);
    }

    int width_, height_;
    std::vector<std::uint32_t> canvas_, saved_;
    GifImageDesc desc_{};
    const ColorMapObject* palette_ = nullptr;
    int transparent_ = NO_TRANSPARENT_COLOR;
    int disposal_ = DISPOSAL_UNSPECIFIED;
    int prevDisposal_ = DISPOSAL_UNSPECIFIED;
    Box prevBox_;
};

// Rows of an interlaced frame arrive in four passes.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    const int start[4] = {0, 4, 2, 1}, step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

bool IsLoopingApplication(const GifByteType* block) {
    return block && block[0] >= 11 &&
           (std::memcmp(block + 1, "NETSCAPE2.0", 11) == 0 ||
            std::memcmp(block + 1, "ANIMEXTS1.0", 11) == 0);
}

class Decoding {
public:
    Decoding(GifFileType* gif, const ImageLimits& limits)
        : gif_(gif), limits_(limits), compositor_(gif->SWidth, gif->SHeight) {}

    // Reads every record; false with `error` set when the whole picture must be refused.
    bool Run(std::string& error) {
        for (;;) {
            GifRecordType type = UNDEFINED_RECORD_TYPE;
            if (DGifGetRecordType(gif_, &type) == GIF_ERROR)
                return true;  // ends early: keep what we have
            if (type == TERMINATE_RECORD_TYPE) return true;
            if (type == EXTENSION_RECORD_TYPE) {
                if (!ReadExtension()) return true;
            } else if (type == IMAGE_DESC_RECORD_TYPE) {
                bool more = true;
                if (!ReadFrame(more, error)) return false;
                if (!more) return true;
            } else {
                return true;  // an unknown record: nothing after it can be trusted
            }
        }
    }

    DecodedImage Take() {
        DecodedImage out;
        out.frames = std::move(frames_);
        out.loopCount = loopCount_;
        out.width = gif_->SWidth;
        out.height = gif_->SHeight;
        return out;
    }

private:
    bool ReadExtension() {
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(gif_, &code, &block) == GIF_ERROR) return false;
        if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
            control_ = GraphicsControlBlock{};
            if (DGifExtensionToGCB(block[0], block + 1, &control_) == GIF_OK) hasControl_ = true;
        }
        bool looping = code == APPLICATION_EXT_FUNC_CODE && IsLoopingApplication(block);
        bool firstData = true;
        while (block) {
            if (DGifGetExtensionNext(gif_, &block) == GIF_ERROR) return false;
            if (block && looping && firstData && block[0] >= 3 && block[1] == 1)
                loopCount_ = block[2] | (block[3] << 8);
            firstData = false;
        }
        return true;
    }

    // Skips the compressed data of a frame that draws nothing.
    bool SkipImageData() {
        int codeSize = 0;
        GifByteType* block = nullptr;
        if (DGifGetCode(gif_, &codeSize, &block) == GIF_ERROR) return false;
        while (block)
            if (DGifGetCodeNext(gif_, &block) == GIF_ERROR) return false;
        return true;
    }

    // One image: false (with `error`) when it would break the limits; `more` false when nothing
    // after it can be read.
    bool ReadFrame(bool& more, std::string& error) {
        if (DGifGetImageDesc(gif_) == GIF_ERROR) {
            more = false;
            return true;
        }
        const GifImageDesc desc = gif_->Image;
        std::size_t canvasPixels = static_cast<std::size_t>(gif_->SWidth) * gif_->SHeight;
        std::size_t rectPixels =
            static_cast<std::size_t>(std::max(desc.Width, 0)) * std::max(desc.Height, 0);
        // A frame costs its output canvas, and its rectangle is decoded pixel by pixel however
        // little of it lands on the canvas: both are bounded by the budget.
        std::size_t cost = std::max(canvasPixels, rectPixels) * 4;
        if (frames_.size() >= limits_.maxFrames) {
            error = "more than " + std::to_string(limits_.maxFrames) + " frames; refused";
            return false;
        }
        if (cost > limits_.maxBytes - std::min(spent_, limits_.maxBytes)) {
            error = "frames of " + std::to_string(gif_->SWidth) + "x" +
                    std::to_string(gif_->SHeight) + " would take more than " +
                    std::to_string(limits_.maxBytes >> 20) + " MiB decoded; refused";
            return false;
        }
        spent_ += cost;

        const ColorMapObject* palette = desc.ColorMap ? desc.ColorMap : gif_->SColorMap;
        int disposal = hasControl_ ? control_.DisposalMode : DISPOSAL_UNSPECIFIED;
        int transparent = hasControl_ ? control_.TransparentColor : NO_TRANSPARENT_COLOR;
        double delay = hasControl_ ? GifDecoder::DelayOf(control_.DelayTime)
                                   : GifDecoder::kDelayWithoutControl;
        hasControl_ = false;

        compositor_.BeginFrame(desc, palette, disposal, transparent);
        if (desc.Width <= 0 || desc.Height <= 0) {
            // Nothing to draw, so nothing to lose: the frame shows the canvas as it is.
            more = SkipImageData();
            frames_.push_back(DecodedFrame{compositor_.EndFrame(), delay});
            return true;
        }
        std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
        for (int row : RowOrder(desc.Height, desc.Interlace)) {
            // A frame cut off or damaged is not shown, and nothing after it can be trusted.
            if (DGifGetLine(gif_, line.data(), desc.Width) == GIF_ERROR ||
                !compositor_.DrawRow(row, line.data())) {
                more = false;
                return true;
            }
        }
        frames_.push_back(DecodedFrame{compositor_.EndFrame(), delay});
        return true;
    }

    GifFileType* gif_;
    ImageLimits limits_;
    Compositor compositor_;
    GraphicsControlBlock control_{};
    bool hasControl_ = false;
    int loopCount_ = 0;
    std::size_t spent_ = 0;
    std::vector<DecodedFrame> frames_;
};

}  // namespace

double GifDecoder::DelayOf(int hundredths) {
    double seconds = hundredths / 100.0;
    return seconds <= 0 ? 0.1 : seconds;
}

DecodedImage GifDecoder::Decode(const std::uint8_t* data, std::size_t size,
                                const ImageLimits& limits) {
    if (!data || size == 0) return Fail("no bytes");
    ByteSource source{data, size};
    int error = 0;
    GifHandle gif(DGifOpen(&source, ReadBytes, &error));
    if (!gif) return Fail(std::string("not a readable GIF: ") + GifErrorString(error));
    int w = gif->SWidth, h = gif->SHeight;
    if (w <= 0 || h <= 0)
        return Fail("empty canvas " + std::to_string(w) + "x" + std::to_string(h));
    if (w > limits.maxSide || h > limits.maxSide)
        return Fail("canvas " + std::to_string(w) + "x" + std::to_string(h) + " exceeds " +
                    std::to_string(limits.maxSide) + "x" + std::to_string(limits.maxSide) +
                    "; refused");
    if (static_cast<std::size_t>(w) * h * 4 > limits.maxBytes)
        return Fail("canvas " + std::to_string(w) + "x" + std::to_string(h) +
                    " would take more than " + std::to_string(limits.maxBytes >> 20) +
                    " MiB decoded; refused");
    Decoding decoding(gif.get(), limits);
    std::string refusal;
    if (!decoding.Run(refusal)) return Fail(refusal);
    DecodedImage image = decoding.Take();
    if (image.frames.empty()) return Fail("no frame could be decoded");
    return image;
}

}  // namespace platform
