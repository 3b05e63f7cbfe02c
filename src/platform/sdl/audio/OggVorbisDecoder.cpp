/*
 * Decodes a whole Ogg Vorbis file held in memory into one interleaved float clip. Decode opens the
 * stream over the Read, Seek and Tell callbacks, which share the position in a MemoryStream, then
 * pulls blocks until the end and builds the clip. Every block must match the channels and rate
 * found at the start. Library error codes become text through Describe.
 */
#include "platform/sdl/audio/OggVorbisDecoder.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

// libvorbisfile reads through callbacks; these read from the file's bytes in memory.
struct MemoryStream {
    // Borrowed from the caller of Decode, which outlives the stream.
    const std::vector<uint8_t>* bytes;
    size_t position = 0;
};

size_t Read(void* out, size_t size, size_t count, void* source) {
    auto* s = static_cast<MemoryStream*>(source);
    if (size == 0) return 0;
    // Whole items only, as fread does: with 10 bytes left, size 4 and count 5, this gives 2 items
    // and moves 8 bytes.
    size_t items = std::min(count, (s->bytes->size() - s->position) / size);
    std::memcpy(out, s->bytes->data() + s->position, items * size);
    s->position += items * size;
    return items;
}

int Seek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<MemoryStream*>(source);
    ogg_int64_t base = whence == SEEK_SET   ? 0
                       : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->position)
                                            : static_cast<ogg_int64_t>(s->bytes->size());
    ogg_int64_t target = base + offset;
    // The position just past the last byte is allowed, since the library seeks to the end to learn
    // the length. A refused seek leaves the position alone, which keeps the subtraction in Read
    // from wrapping.
    if (target < 0 || target > static_cast<ogg_int64_t>(s->bytes->size())) return -1;
    s->position = static_cast<size_t>(target);
    return 0;
}

long Tell(void* source) {
    return static_cast<long>(static_cast<MemoryStream*>(source)->position);
}

std::string Describe(int code) {
    switch (code) {
        case OV_ENOTVORBIS:
            return "not Ogg Vorbis";
        case OV_EBADHEADER:
            return "bad Vorbis header";
        case OV_EVERSION:
            return "unsupported Vorbis version";
        case OV_EREAD:
            return "read error";
        case OV_EFAULT:
            return "decoder fault";
        case OV_HOLE:
            return "data missing in the stream";
        case OV_EBADLINK:
            return "broken stream link";
        default:
            return "Vorbis error " + std::to_string(code);
    }
}
}  // namespace

std::shared_ptr<engine::AudioClip> OggVorbisDecoder::Decode(const std::vector<uint8_t>& bytes,
                                                            const std::string& name,
                                                            std::string& error) {
    MemoryStream stream{&bytes};
    OggVorbis_File file;
    // The close callback is null because the bytes are not ours to release.
    ov_callbacks callbacks{Read, Seek, nullptr, Tell};
    // A failed open cleans up after itself, so ov_clear is needed only on the exits below this
    // one.
    if (int rc = ov_open_callbacks(&stream, &file, nullptr, 0, callbacks); rc != 0) {
        error = Describe(rc);
        return nullptr;
    }
    const vorbis_info* info = ov_info(&file, -1);
    const int channels = info->channels;
    const int rate = static_cast<int>(info->rate);
    std::vector<float> samples;
    // Just saves regrowth: when the total is unknown (negative), the vector grows as blocks
    // arrive.
    if (ogg_int64_t total = ov_pcm_total(&file, -1); total > 0)
        samples.reserve(static_cast<size_t>(total) * static_cast<size_t>(channels));
    for (;;) {
        float** pcm = nullptr;
        int link = 0;
        // 4096 is an upper limit in frames per channel; a block may be shorter, and only 0 means
        // the end.
        long got = ov_read_float(&file, &pcm, 4096, &link);
        if (got == 0) break;
        if (got == OV_HOLE) continue;  // a gap in a damaged file: keep what follows
        if (got < 0) {
            error = Describe(static_cast<int>(got));
            ov_clear(&file);
            return nullptr;
        }
        // An Ogg file can chain several streams, each with its own format, but a clip holds a
        // single one.
        const vorbis_info* now = ov_info(&file, link);
        if (now->channels != channels || now->rate != info->rate) {
            error = "chained stream changes its channels or rate";
            ov_clear(&file);
            return nullptr;
        }
        // The library gives one array per channel; stereo is stored as left 0, right 0, left 1,
        // right 1.
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < channels; ++c) samples.push_back(pcm[c][i]);
    }
    ov_clear(&file);
    const int64_t frames = static_cast<int64_t>(samples.size()) / channels;
    auto clip = engine::AudioClip::FromFloat(name, samples.data(), frames, channels, rate);
    if (!clip) error = "Vorbis stream has an invalid layout";
    return clip;
}

}  // namespace platform
