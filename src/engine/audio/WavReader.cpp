/*
 * Turns a WAV file on disk into an AudioClip. Load walks the file once from front to back, chunk
 * by chunk: it keeps the layout from the format chunk, skips chunks it does not use and stops at
 * the first data chunk, so the format has to come before the data. The samples then take one of
 * two paths: a straight read when the file already has the clip's own layout, or a block-wise
 * decode to float that AudioClip::FromFloat finishes. A failure returns null with a reason in
 * `error`.
 */
#include "engine/audio/WavReader.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/audio/AudioFormat.h"

namespace engine {
namespace {

static_assert(std::endian::native == std::endian::little,
              "WAV samples are read as they lie in the file");

constexpr uint16_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;

struct Format {
    uint16_t encoding = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
};

// Lets the handle close on each early return in Load; unique_ptr does not call it for the null
// that a failed fopen gives.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The top byte is widened before the shift because 0x80 and above would not fit a signed int.
// Bytes 44 AC 00 00 give 0xAC44 = 44100.
uint32_t U32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool ReadExact(std::FILE* f, void* out, size_t bytes) {
    return std::fread(out, 1, bytes, f) == bytes;
}

// Leaves the file at the end of the chunk's body, whatever its size: 18 bytes are read whole,
// while of 48 the first 40 are read and 8 skipped. The pad byte of an odd size is left to the
// caller.
bool ParseFormat(std::FILE* f, uint32_t size, Format& format) {
    unsigned char body[40] = {};
    const uint32_t keep = size < sizeof body ? size : sizeof body;
    if (size < 16 || !ReadExact(f, body, keep)) return false;
    format.encoding = U16(body);
    format.channels = U16(body + 2);
    format.rate = U32(body + 4);
    format.bits = U16(body + 14);
    // The extensible layout names its real encoding in the first two bytes of a sub-format GUID.
    if (format.encoding == kExtensible && keep >= 26) format.encoding = U16(body + 24);
    return size == keep || std::fseek(f, static_cast<long>(size - keep), SEEK_CUR) == 0;
}

// Sample and the frame count in Load rely on this check: it rules out a sample width of zero bytes
// and leaves 32 bits as the only case for Sample's default branch.
bool Known(const Format& f) {
    if (f.encoding == kPcm) return f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if (f.encoding == kFloat) return f.bits == 32 || f.bits == 64;
    return false;
}

// One sample at `p` as a float in -1..1.
float Sample(const unsigned char* p, const Format& f) {
    if (f.encoding == kFloat) {
        if (f.bits == 32) return std::bit_cast<float>(U32(p));
        uint64_t v = U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32);
        return static_cast<float>(std::bit_cast<double>(v));
    }
    // Integer samples are divided by half their range. 8-bit ones are unsigned around 128, so 0
    // gives -1 and 128 gives 0. A 24-bit sample 00 00 40 becomes the word 0x40000000, which gives
    // 0.5; the mask drops the byte in front, which belongs to its neighbour.
    switch (f.bits) {
        case 8:
            return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
        case 16:
            return static_cast<float>(static_cast<int16_t>(U16(p))) / 32768.0f;
        case 24:
            return static_cast<float>(static_cast<int32_t>(U32(p - 1) & 0xFFFFFF00u)) /
                   2147483648.0f;
        default:
            return static_cast<float>(static_cast<int32_t>(U32(p))) / 2147483648.0f;
    }
}

// 48 kHz stereo 16-bit: the file's bytes are the clip's samples.
std::shared_ptr<AudioClip> ReadDirect(std::FILE* f, const std::string& name, int64_t frames,
                                      std::string& error) {
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2);
    if (!ReadExact(f, samples.data(), samples.size() * sizeof(int16_t))) {
        error = "WAV data ends early";
        return nullptr;
    }
    return std::make_shared<AudioClip>(name, std::move(samples));
}

// Anything else: decoded to float a block at a time, then folded, resampled and converted.
std::shared_ptr<AudioClip> ReadConverted(std::FILE* f, const std::string& name, int64_t frames,
                                         const Format& format, std::string& error) {
    const size_t frameBytes = static_cast<size_t>(format.channels) * (format.bits / 8);
    std::vector<float> samples(static_cast<size_t>(frames) * format.channels);
    std::vector<unsigned char> block(frameBytes * 4096 + 1);
    size_t out = 0;
    for (int64_t done = 0; done < frames;) {
        // The last block may be shorter: 10000 frames are read as 4096, 4096 and 1808.
        const auto n = static_cast<size_t>(std::min<int64_t>(4096, frames - done));
        // One spare byte in front lets a 24-bit sample be read as the top of a 32-bit word.
        if (!ReadExact(f, block.data() + 1, n * frameBytes)) {
            error = "WAV data ends early";
            return nullptr;
        }
        for (size_t i = 0; i < n * format.channels; ++i)
            samples[out++] = Sample(block.data() + 1 + i * (format.bits / 8), format);
        done += static_cast<int64_t>(n);
    }
    auto clip = AudioClip::FromFloat(name, samples.data(), frames, format.channels,
                                     static_cast<int>(format.rate));
    if (!clip) error = "WAV has an invalid layout";
    return clip;
}

}  // namespace

std::shared_ptr<AudioClip> WavReader::Load(const std::string& path, const std::string& name,
                                           std::string& error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        error = "cannot open file";
        return nullptr;
    }
    std::FILE* f = file.get();
    unsigned char header[12];
    if (!ReadExact(f, header, sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        error = "not a WAV file";
        return nullptr;
    }
    Format format;
    bool haveFormat = false;
    for (;;) {
        unsigned char chunk[8];
        // Running out of chunks ends up here too, so the message depends on whether a format was
        // seen on the way.
        if (!ReadExact(f, chunk, sizeof chunk)) {
            error = haveFormat ? "WAV file has no sound data" : "WAV file has no format chunk";
            return nullptr;
        }
        const uint32_t size = U32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ParseFormat(f, size, format)) {
                error = "WAV format chunk is damaged";
                return nullptr;
            }
            haveFormat = true;
            // RIFF pads an odd-sized chunk with one byte that its size does not count; without
            // this skip the next chunk header would be read one byte off.
            if (size & 1) std::fseek(f, 1, SEEK_CUR);
            continue;
        }
        if (std::memcmp(chunk, "data", 4) != 0) {
            if (std::fseek(f, static_cast<long>(size + (size & 1)), SEEK_CUR) != 0) {
                error = "WAV chunk runs past the end";
                return nullptr;
            }
            continue;
        }
        if (!haveFormat) {
            error = "WAV sound data comes before its format";
            return nullptr;
        }
        if (!Known(format) || format.channels < 1 || format.rate == 0) {
            error = "unsupported WAV encoding " + std::to_string(format.encoding) + " with " +
                    std::to_string(format.bits) + " bits";
            return nullptr;
        }
        // Rounds down, so an incomplete last frame is dropped: 10 bytes of 16-bit stereo make 2
        // frames of 4 bytes.
        const int64_t frames = size / (static_cast<int64_t>(format.channels) * (format.bits / 8));
        if (format.encoding == kPcm && format.bits == 16 &&
            format.channels == AudioFormat::CHANNELS && format.rate == AudioFormat::SAMPLE_RATE)
            return ReadDirect(f, name, frames, error);
        return ReadConverted(f, name, frames, format, error);
    }
}

}  // namespace engine
