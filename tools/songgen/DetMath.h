#pragma once
// Maths with a fixed result on every machine: only +, -, *, / and floor, no libm
// transcendental whose last bits may change between library versions. The songs must
// come out byte-identical on every build.
#include <cmath>
#include <cstdint>

namespace songgen {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSampleRate = 48000;

// sin(2π·turns) for any real `turns`.
inline double SinTurns(double turns) {
    double t = turns - std::floor(turns);  // [0, 1)
    // Fold to [-0.25, 0.25] turns where the Taylor series converges fast.
    if (t > 0.75)
        t -= 1.0;
    else if (t > 0.25)
        t = 0.5 - t;
    const double x = t * 2.0 * kPi;
    const double x2 = x * x;
    // Odd Taylor series to x^13: error below 1e-10 on [-π/2, π/2].
    double s = 1.0 / 6227020800.0;
    s = s * x2 - 1.0 / 39916800.0;
    s = s * x2 + 1.0 / 362880.0;
    s = s * x2 - 1.0 / 5040.0;
    s = s * x2 + 1.0 / 120.0;
    s = s * x2 - 1.0 / 6.0;
    s = s * x2 + 1.0;
    return s * x;
}

// e^x for the modest arguments the synthesiser uses (|x| < 700).
inline double Exp(double x) {
    int halvings = 0;
    while (x > 0.01 || x < -0.01) {
        x *= 0.5;
        ++halvings;
    }
    double r = 1.0 + x * (1.0 + x * (1.0 / 2 + x * (1.0 / 6 + x * (1.0 / 24 + x * (1.0 / 120)))));
    for (int i = 0; i < halvings; ++i) r *= r;
    return r;
}

// Per-sample factor that shrinks a value to 1/e in `seconds`.
inline double DecayFactor(double seconds) {
    return Exp(-1.0 / (seconds * kSampleRate));
}

// Frequency in Hz of a MIDI note number (69 = A4 = 440 Hz).
inline double MidiToHz(int midi) {
    static constexpr double kSemitone[12] = {1.0,
                                             1.0594630943592953,
                                             1.122462048309373,
                                             1.189207115002721,
                                             1.2599210498948732,
                                             1.3348398541700344,
                                             1.4142135623730951,
                                             1.4983070768766815,
                                             1.5874010519681994,
                                             1.681792830507429,
                                             1.7817974362806785,
                                             1.8877486253633868};
    int rel = midi - 69;
    int octave = rel >= 0 ? rel / 12 : -((-rel + 11) / 12);
    int semi = rel - octave * 12;
    double f = 440.0 * kSemitone[semi];
    for (; octave > 0; --octave) f *= 2.0;
    for (; octave < 0; ++octave) f *= 0.5;
    return f;
}

// Smooth saturation close to tanh, for the master bus.
inline double SoftClip(double x) {
    if (x > 3.0) return 1.0;
    if (x < -3.0) return -1.0;
    const double x2 = x * x;
    return x * (27.0 + x2) / (27.0 + 9.0 * x2);
}

// Small deterministic noise source (xorshift32), output in [-1, 1).
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483648.0 - 1.0;
    }

private:
    uint32_t state_;
};

}  // namespace songgen
