#pragma once
// Renders one sound event of each instrument into a buffer. Each event is rendered on
// its own (no shared state), so the result does not depend on rendering order.
#include <cstdint>

#include "SongDefinition.h"
#include "StereoBuffer.h"

namespace songgen {

class VoiceRenderer {
public:
    // `stepSeconds` is the length of one grid step, for holds.
    explicit VoiceRenderer(double stepSeconds) : stepSeconds_(stepSeconds) {}

    // Adds `e`, starting at frame `start`, to `out`. `seed` varies the noise per event.
    void Render(const SoundEvent& e, int64_t start, uint32_t seed, StereoBuffer& out) const;

private:
    void Kick(const SoundEvent& e, int64_t start, uint32_t seed, StereoBuffer& out) const;
    void Snare(const SoundEvent& e, int64_t start, uint32_t seed, StereoBuffer& out) const;
    void Hat(const SoundEvent& e, int64_t start, uint32_t seed, bool open, StereoBuffer& out) const;
    void Clap(const SoundEvent& e, int64_t start, uint32_t seed, StereoBuffer& out) const;
    void Bass(const SoundEvent& e, int64_t start, StereoBuffer& out) const;
    void Lead(const SoundEvent& e, int64_t start, StereoBuffer& out) const;
    void Chord(const SoundEvent& e, int64_t start, StereoBuffer& out) const;
    void Whoosh(const SoundEvent& e, int64_t start, uint32_t seed, StereoBuffer& out) const;

    double stepSeconds_;
};

}  // namespace songgen
