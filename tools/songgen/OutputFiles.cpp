/*
 * Serialises a finished song into a WAV file and a JSON chart. Both writers build the whole file
 * as one byte string in memory and hand it to the same write-then-rename step, so either product
 * replaces its target in one move. The WAV header is put together byte by byte from the sample
 * count, and the chart's times are printed in samples at the rate that the WAV header states.
 */
#include "OutputFiles.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "DetMath.h"

namespace songgen {

namespace {

// WAV fields are little-endian; shifting the bytes out gives that order on any host. 0x01020304 is
// stored as 04 03 02 01.
void PutU32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void PutU16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

std::string JsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Control characters are dropped, not escaped. The cast matters where char is signed:
        // UTF-8 bytes from 0x80 up would be negative there and would vanish as well.
        if (static_cast<unsigned char>(c) < 0x20) continue;
        out += c;
    }
    return out + "\"";
}

const char* TypeName(ChartNote::Type t) {
    switch (t) {
        case ChartNote::Type::Tap:
            return "tap";
        case ChartNote::Type::Long:
            return "long";
        case ChartNote::Type::Swipe:
            return "swipe";
    }
    return "tap";
}

const char* DirectionName(char d) {
    switch (d) {
        case '<':
            return "left";
        case '>':
            return "right";
        case '^':
            return "up";
        default:
            return "down";
    }
}

}  // namespace

void OutputFiles::WriteWav(const std::string& path, const std::vector<int16_t>& pcm) {
    const uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    std::string s;
    s.reserve(44 + dataBytes);
    s += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: one stereo frame has 4 data bytes, so this
    // field is 40 and the file is 48 bytes long.
    PutU32(s, 36 + dataBytes);
    s += "WAVEfmt ";
    PutU32(s, 16);
    PutU16(s, 1);  // PCM
    PutU16(s, 2);  // stereo
    PutU32(s, kSampleRate);
    // Bytes per second: two channels of two bytes each, the same 4 that follows as the frame size.
    PutU32(s, kSampleRate * 4);
    PutU16(s, 4);
    PutU16(s, 16);
    s += "data";
    PutU32(s, dataBytes);
    for (int16_t v : pcm) PutU16(s, static_cast<uint16_t>(v));
    WriteAtomically(path, s);
}

void OutputFiles::WriteChart(const std::string& path, const SongDefinition& song,
                             const Chart& chart, const std::string& audioFile) {
    std::ostringstream o;
    o << "{\n  \"format\": 1,\n  \"title\": " << JsonString(song.title)
      << ",\n  \"stage\": " << song.stage << ",\n  \"tempo\": " << song.tempo
      << ",\n  \"audio\": " << JsonString(audioFile) << ",\n  \"sampleRate\": " << kSampleRate
      << ",\n  \"lengthSamples\": " << chart.lengthSamples << ",\n  \"sections\": [";
    // The comma goes before an element, not after it, so the last one has no trailing comma and an
    // empty list is still valid JSON.
    for (size_t i = 0; i < chart.sections.size(); ++i)
        o << (i ? "," : "") << "\n    {\"name\": " << JsonString(chart.sections[i].first)
          << ", \"at\": " << chart.sections[i].second << "}";
    o << "\n  ],\n  \"notes\": [";
    for (size_t i = 0; i < chart.notes.size(); ++i) {
        const ChartNote& n = chart.notes[i];
        o << (i ? "," : "") << "\n    {\"type\": \"" << TypeName(n.type)
          << "\", \"lane\": " << n.lane << ", \"at\": " << n.atSample;
        if (n.type == ChartNote::Type::Long) o << ", \"until\": " << n.untilSample;
        if (n.type == ChartNote::Type::Swipe)
            o << ", \"direction\": \"" << DirectionName(n.direction) << "\"";
        o << "}";
    }
    o << "\n  ]\n}\n";
    WriteAtomically(path, o.str());
}

void OutputFiles::WriteAtomically(const std::string& path, const std::string& bytes) {
    const std::string temp = path + ".part";
    {
        // The enclosing scope closes the stream before the rename, so buffered bytes are flushed
        // to the temporary file while it still has its temporary name.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) throw std::runtime_error("cannot write " + temp);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error("write failed: " + temp);
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0)
        throw std::runtime_error("cannot rename to " + path);
}

}  // namespace songgen
