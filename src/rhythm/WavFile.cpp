/*
 * Turns a WAV file held in memory into an audio clip by walking its chunks, noting the format and
 * where the samples lie, then copying them out. Checks on the format wait until the walk is over,
 * so chunk order does not matter and a repeated chunk replaces the earlier one. Failures leave as
 * WavError, with the given name in front.
 */
#include "rhythm/WavFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace rhythm {

namespace {

uint32_t U32(const std::string& b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    // The top byte is widened first, because shifting a promoted int by 24 could reach its sign
    // bit.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t U16(const std::string& b, size_t at) {
    const auto* p = reinterpret_cast<const unsigned char*>(b.data() + at);
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

}  // namespace

engine::AudioClipPtr WavFile::Decode(const std::string& b, const std::string& name) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        throw WavError(name + ": not a WAV file");
    int channels = 0, rate = 0, bits = 0, format = 0;
    size_t dataAt = 0, dataSize = 0;
    // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = U32(b, at + 4);
        const size_t body = at + 8;
        // Comparing with the bytes left avoids adding to an untrusted size; body never exceeds
        // b.size() here, so the subtraction cannot wrap.
        if (size > b.size() - body) throw WavError(name + ": chunk \"" + id + "\" runs past the end");
        if (id == "fmt " && size >= 16) {
            format = U16(b, body);
            channels = U16(b, body + 2);
            rate = static_cast<int>(U32(b, body + 4));
            bits = U16(b, body + 14);
        } else if (id == "data") {
            dataAt = body;
            dataSize = size;
        }
        // A 5-byte chunk is followed by one padding byte, so the walk moves 6 past its body.
        at = body + size + (size & 1);  // chunks are word-aligned
    }
    if (format != 1 || bits != 16) throw WavError(name + ": only 16-bit PCM is supported");
    if (channels < 1 || channels > 2 || rate <= 0) throw WavError(name + ": unsupported channel count or rate");
    // A body starts at byte 20 at the earliest, so 0 can stand for no data chunk.
    if (dataAt == 0) throw WavError(name + ": no sound data");
    // Division drops an incomplete last frame: 10 bytes of stereo give 2 frames and leave 2 bytes
    // unread.
    const int64_t frames = static_cast<int64_t>(dataSize / (2u * static_cast<size_t>(channels)));
    std::vector<int16_t> samples(static_cast<size_t>(frames * channels));
    std::memcpy(samples.data(), b.data() + dataAt, samples.size() * 2);  // little-endian host
    return engine::AudioClip::FromInt16(name, samples.data(), frames, channels, rate);
}

engine::AudioClipPtr WavFile::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw WavError(path + ": cannot read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Decode(buffer.str(), path);
}

}  // namespace rhythm
