/*
 * Chooses a decoder from the first twelve bytes of a file. A RIFF/WAVE header hands the path on to
 * the engine's reader, while an OggS page has the whole file read into memory for
 * OggVorbisDecoder. Content of neither kind, or a file that does not open, gives null with the
 * reason in the error string.
 */
#include "platform/sdl/audio/AudioFileLoader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "engine/audio/WavReader.h"
#include "platform/sdl/audio/OggVorbisDecoder.h"

namespace platform {
namespace {
bool StartsWith(const char* bytes, size_t length, size_t at, const char* magic) {
    size_t n = std::strlen(magic);
    // Bounded by the bytes really read: a 6-byte file fails the WAVE test, which needs 8 + 4 = 12.
    return length >= at + n && std::memcmp(bytes + at, magic, n) == 0;
}
}  // namespace

std::shared_ptr<engine::AudioClip> AudioFileLoader::Load(const std::string& path,
                                                         std::string& error) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return nullptr;
    }
    char head[12] = {};
    in.read(head, sizeof head);
    const auto length = static_cast<size_t>(in.gcount());
    std::string name = std::filesystem::path(path).stem().string();
    // WAV is read by the file reader itself, straight into the clip (songs are tens of megabytes).
    if (StartsWith(head, length, 0, "RIFF") && StartsWith(head, length, 8, "WAVE")) {
        in.close();
        return engine::WavReader::Load(path, name, error);
    }
    if (StartsWith(head, length, 0, "OggS")) {
        // The header bytes already read belong to the first Ogg page, so the decoder needs them
        // again.
        in.seekg(0);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        return OggVorbisDecoder::Decode(bytes, name, error);
    }
    error = "neither a WAV nor an Ogg Vorbis file";
    return nullptr;
}

void AudioFileLoader::Install() {
    engine::AudioClips::SetLoader(std::make_shared<AudioFileLoader>());
}

}  // namespace platform
