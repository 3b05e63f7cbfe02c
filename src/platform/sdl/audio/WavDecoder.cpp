/*
 * Turns WAV bytes into a float clip with SDL: parse from memory, convert the samples to native
 * float in a work buffer, then build the clip from that buffer.
 */
#include "platform/sdl/audio/WavDecoder.h"

#include <SDL.h>

#include <cstring>

namespace platform {

std::shared_ptr<engine::AudioClip> WavDecoder::Decode(const std::vector<uint8_t>& bytes,
                                                      const std::string& name, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SDL_AudioSpec spec;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream on success and failure alike.
    if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
        error = std::string("not a readable WAV file: ") + SDL_GetError();
        return nullptr;
    }
    // Only the sample format changes here; channels and rate are the clip's business.
    SDL_AudioCVT cvt;
    int built = SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                                  spec.channels, spec.freq);
    // Negative means no conversion exists, 0 that the samples are already float, 1 that one must
    // run.
    if (built < 0) {
        error = std::string("unsupported WAV sample format: ") + SDL_GetError();
        SDL_FreeWAV(buffer);
        return nullptr;
    }
    // SDL converts in place, so the buffer must hold the largest stage: 1000 bytes of 16-bit
    // samples with a multiplier of 2 need 2000.
    std::vector<Uint8> work(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    std::memcpy(work.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (built == 1 && SDL_ConvertAudio(&cvt) != 0) {
        error = std::string("WAV conversion failed: ") + SDL_GetError();
        return nullptr;
    }
    // The converted length is filled in only by a conversion that ran.
    int converted = built == 1 ? cvt.len_cvt : static_cast<int>(length);
    // For stereo, 8000 bytes are 2000 floats, or 1000 frames.
    const int64_t frames = converted / static_cast<int>(sizeof(float)) / spec.channels;
    auto clip = engine::AudioClip::FromFloat(name, reinterpret_cast<const float*>(work.data()),
                                             frames, spec.channels, spec.freq);
    if (!clip) error = "WAV has an invalid layout";
    return clip;
}

}  // namespace platform
