#pragma once
// A stand-in for a sound card and its audio thread: the card consumes frames at a steady rate of
// its own (its crystal is a little off the nominal 48 kHz), and the thread that refills it wakes
// once per buffer, late by scheduling jitter (never early: it runs when the card asks for data).
// Each wake-up reports (wake time, frames consumed) to a clock, like the SDL callback does, then
// renders the mixer if it has one. Deterministic: the jitter comes from a seeded generator.
#include <cstdint>
#include <vector>

#include "engine/audio/Mixer.h"
#include "engine/audio/SmoothedPlaybackClock.h"

namespace engine::test {

// SplitMix64: tiny, fast, and the same sequence on every platform and standard library.
class SeededJitter {
public:
    explicit SeededJitter(uint64_t seed) : state_(seed) {}
    // Uniform in [-amplitude, +amplitude].
    double Next(double amplitude) {
        uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        double unit = static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
        return (unit * 2 - 1) * amplitude;
    }

private:
    uint64_t state_;
};

class JitteredDeviceDouble {
public:
    JitteredDeviceDouble(SmoothedPlaybackClock& clock, double trueRate, int bufferFrames,
                         double jitterSeconds, uint64_t seed, Mixer* mixer = nullptr)
        : clock_(clock),
          rate_(trueRate),
          buffer_(bufferFrames),
          jitterAmp_(jitterSeconds),
          jitter_(seed),
          mixer_(mixer),
          out_(static_cast<size_t>(bufferFrames) * 2),
          base_(mixer ? mixer->RenderedFrames() : 0) {
        ScheduleNext();
    }

    // The frames the card has really played by host time t: the truth the clock estimates.
    double TrueFrames(double t) const { return static_cast<double>(base_) + rate_ * t; }

    // Runs every wake-up due at or before host time `t`.
    void RunUntil(double t) {
        while (nextWake_ <= t) {
            clock_.OnDeviceProgress(nextWake_, base_ + buffers_ * buffer_);
            if (mixer_) mixer_->Render(out_.data(), static_cast<int>(buffer_));
            ++buffers_;
            ScheduleNext();
        }
    }

    int64_t Buffers() const { return buffers_; }

private:
    // Wake-up k is due when the card has played k buffers; it comes 0 to 2 x jitter late.
    void ScheduleNext() {
        nextWake_ =
            static_cast<double>(buffers_ * buffer_) / rate_ + jitterAmp_ + jitter_.Next(jitterAmp_);
    }

    SmoothedPlaybackClock& clock_;
    double rate_;
    int64_t buffer_;
    double jitterAmp_;
    SeededJitter jitter_;
    Mixer* mixer_;
    std::vector<float> out_;
    int64_t base_;  // the mixer's frame count when the card opened
    int64_t buffers_ = 0;
    double nextWake_ = 0;
};

}  // namespace engine::test
