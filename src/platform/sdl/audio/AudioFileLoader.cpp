#include "platform/sdl/audio/AudioFileLoader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/audio/AudioClips.h"
#include "platform/sdl/audio/OggVorbisDecoder.h"
#include "platform/sdl/audio/WavDecoder.h"

namespace platform {
namespace {
bool StartsWith(const std::vector<uint8_t>& bytes, size_t at, const char* magic) {
    size_t n = std::strlen(magic);
    return bytes.size() >= at + n && std::memcmp(bytes.data() + at, magic, n) == 0;
}
}  // namespace

std::shared_ptr<engine::AudioClip> AudioFileLoader::Load(const std::string& path,
                                                         std::string& error) const {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open file";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string name = std::filesystem::path(path).stem().string();
    if (StartsWith(bytes, 0, "RIFF") && StartsWith(bytes, 8, "WAVE"))
        return WavDecoder::Decode(bytes, name, error);
    if (StartsWith(bytes, 0, "OggS")) return OggVorbisDecoder::Decode(bytes, name, error);
    error = "neither a WAV nor an Ogg Vorbis file";
    return nullptr;
}

void AudioFileLoader::Install() { engine::AudioClips::SetLoader(std::make_shared<AudioFileLoader>()); }

}  // namespace platform
