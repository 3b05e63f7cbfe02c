/*
 * Builds small WAV files byte by byte, writes them to disk and loads them through WavReader, so
 * each case controls the exact bytes read. Put16 and Put32 lay down numbers, Chunk wraps a body
 * with its id and size, and Riff wraps the chunks as a file. One test expects matching samples
 * from several encodings, one checks the conversion of channels and rate, and one expects a null
 * clip and a reason for bad input.
 */
#include "engine/audio/WavReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace engine {
namespace {

void Put16(std::string& s, uint16_t v) {
    s.append({static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)});
}
void Put32(std::string& s, uint32_t v) {
    Put16(s, static_cast<uint16_t>(v & 0xFFFF));
    Put16(s, static_cast<uint16_t>(v >> 16));
}
// The size field leaves out the padding byte that keeps chunks at even lengths: a body of three
// letters is written with size 3 but takes 4 bytes.
std::string Chunk(const char* id, const std::string& body) {
    std::string s(id, 4);
    Put32(s, static_cast<uint32_t>(body.size()));
    s += body;
    if (body.size() & 1) s += '\0';
    return s;
}
std::string FormatChunk(uint16_t encoding, uint16_t channels, uint32_t rate, uint16_t bits,
                        bool extensible = false) {
    std::string b;
    Put16(b, extensible ? 0xFFFE : encoding);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, bits);
    // The extension holds 22 bytes: valid bits (2), channel mask (4) and the 16-byte sub-format,
    // whose first two bytes carry the real encoding.
    if (extensible) {
        Put16(b, 22);
        Put16(b, bits);
        Put32(b, 0);
        Put16(b, encoding);
        b += std::string(14, '\x01');  // the rest of the sub-format GUID
    }
    return Chunk("fmt ", b);
}
std::string Riff(const std::string& chunks) {
    std::string s = "RIFF";
    Put32(s, static_cast<uint32_t>(chunks.size() + 4));
    return s + "WAVE" + chunks;
}
// Samples of the given width: values in -1..1 written as that encoding.
std::string Samples(const std::vector<double>& values, uint16_t encoding, uint16_t bits) {
    std::string s;
    for (double v : values) {
        if (encoding == 3 && bits == 32) {
            float f = static_cast<float>(v);
            s.append(reinterpret_cast<const char*>(&f), 4);
        } else if (encoding == 3) {
            s.append(reinterpret_cast<const char*>(&v), 8);
        } else if (bits == 8) {
            // 8-bit samples are unsigned around 128: 0.5 becomes 191 and -0.5 becomes 64.
            s += static_cast<char>(static_cast<int>(128 + v * 127));
        } else {
            auto full = static_cast<int64_t>(v * 2147483647.0);  // then keep the top `bits`
            // Written low byte first: at 16 bits only bytes 2 and 3 are kept, so 0.5, which is
            // 0x3FFFFFFF in full, is written as FF 3F.
            for (int byte = 4 - bits / 8; byte < 4; ++byte)
                s += static_cast<char>((full >> (8 * byte)) & 0xFF);
        }
    }
    return s;
}
std::string Write(const std::string& name, const std::string& bytes) {
    std::string path = std::string(LUMIVALE_BINARY_DIR) + "/wavreader-" + name + ".wav";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

TEST(WavReaderTest, ReadsEveryKnownEncodingToTheSameStereoSamples) {
    struct Case {
        const char* name;
        uint16_t encoding, bits;
        bool extensible;
    };
    const Case cases[] = {{"u8", 1, 8, false},    {"s16", 1, 16, false},  {"s24", 1, 24, false},
                          {"s32", 1, 32, false},  {"f32", 3, 32, false},  {"f64", 3, 64, false},
                          {"ext24", 1, 24, true}, {"extf32", 3, 32, true}};
    const std::vector<double> values = {0.5, -0.5, 0.25, -0.25, 0.0, 0.75};  // three stereo frames
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An unknown chunk before the format and an odd-sized one between: both skipped.
        std::string bytes =
            Riff(Chunk("LIST", "abc") + FormatChunk(c.encoding, 2, 48000, c.bits, c.extensible) +
                 Chunk("junk", "x") + Chunk("data", Samples(values, c.encoding, c.bits)));
        std::string error;
        auto clip = WavReader::Load(Write(c.name, bytes), "tone", error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->Name(), "tone");
        ASSERT_EQ(clip->Frames(), 3);
        // The 8-bit case needs this much tolerance: 0.5 is stored 63 steps above the centre, and
        // 63/128 is 0.0078 short of it, just under 1/120.
        for (size_t i = 0; i < values.size(); ++i)
            EXPECT_NEAR(clip->Data()[i] / 32768.0, values[i], 1.0 / 120) << i;
    }
}

TEST(WavReaderTest, MonoAtAnotherRateBecomesStereoAt48k) {
    std::vector<double> values(22050, 0.5);
    std::string bytes = Riff(FormatChunk(1, 1, 22050, 16) + Chunk("data", Samples(values, 1, 16)));
    std::string error;
    auto clip = WavReader::Load(Write("mono22k", bytes), "mono", error);
    ASSERT_TRUE(clip) << error;
    // Taken as 48 kHz without conversion, these 22050 frames would last only about 0.46 s.
    EXPECT_NEAR(clip->Length(), 1.0, 0.001);
    // Samples are interleaved, so these are the left and right of frame 24000, halfway through.
    EXPECT_NEAR(clip->Data()[48000], clip->Data()[48001], 1);
}

TEST(WavReaderTest, RefusesDamagedAndUnknownFilesWithAReason) {
    const std::string fmt16 = FormatChunk(1, 2, 48000, 16);
    struct Case {
        const char* name;
        std::string bytes, errorPart;
    };
    // The cut case declares 0x40, or 64, bytes of data but only 4 follow; the shortfmt body has 3
    // bytes where a plain one has 16.
    const Case cases[] = {
        {"text", "just some text, not a sound", "not a WAV"},
        {"nodata", Riff(fmt16), "no sound data"},
        {"nofmt", Riff(Chunk("data", "abcd")), "before its format"},
        {"cut", Riff(fmt16 + "data" + std::string("\x40\x00\x00\x00", 4) + "abcd"), "ends early"},
        {"adpcm", Riff(FormatChunk(2, 2, 48000, 4) + Chunk("data", "abcd")),
         "unsupported WAV encoding 2"},
        {"shortfmt", Riff(Chunk("fmt ", "abc")), "format chunk"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(WavReader::Load(Write(c.name, c.bytes), "x", error), nullptr) << c.name;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    EXPECT_EQ(WavReader::Load("/nonexistent/song.wav", "x", error), nullptr);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace
}  // namespace engine
