#include "VoiceSynth.h"

#include <algorithm>

#include "DetMath.h"

namespace songgen {

namespace {

struct Formant {
    double frequency, bandwidth, gain;
};

struct SyllableShape {
    double seconds;
    double pitchStart, pitchPeak, pitchEnd;  // Hz: a quick rise to the peak, then a glide
    Formant formants[3];
    double consonant;  // loudness of the noise burst at the front
};

// A resonance curve: how loud harmonic frequency `f` comes through the vowel.
double VowelGain(const SyllableShape& s, double f) {
    double g = 0;
    for (const Formant& fm : s.formants) {
        const double d = (f - fm.frequency) / fm.bandwidth;
        g += fm.gain / (1.0 + d * d);
    }
    return g;
}

double Pitch(const SyllableShape& s, double t) {
    const double rise = 0.025;
    if (t < rise) return s.pitchStart + (s.pitchPeak - s.pitchStart) * (t / rise);
    const double u = (t - rise) / (s.seconds - rise);
    return s.pitchPeak + (s.pitchEnd - s.pitchPeak) * u;
}

// Fast attack, a short body, a smooth fall to silence.
double Envelope(double t, double seconds) {
    const double attack = 0.006;
    if (t < attack) return t / attack;
    const double u = (t - attack) / (seconds - attack);
    const double fall = 1.0 - u;
    return fall * fall * (1.0 + 2.0 * u);  // smoothstep down
}

const SyllableShape kShapes[2] = {
    // "pi": high and rising, a bright /i/.
    {0.095, 520, 690, 610, {{320, 90, 0.7}, {2300, 260, 1.0}, {3100, 320, 0.55}}, 0.18},
    // "pa": a little lower and falling, an open /a/.
    {0.115, 470, 560, 430, {{820, 120, 1.0}, {1250, 160, 0.8}, {2700, 300, 0.35}}, 0.14},
};

}  // namespace

std::vector<int16_t> VoiceSynth::Syllable(int number) {
    const SyllableShape& s = kShapes[number == 2 ? 1 : 0];
    const int frames = static_cast<int>(s.seconds * kSampleRate);
    const int maxHarmonics = 24;
    double phase[maxHarmonics] = {};
    std::vector<double> mono(static_cast<size_t>(frames));
    uint32_t noise = 0x9E3779B9u + static_cast<uint32_t>(number);
    double peak = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f0 = Pitch(s, t);
        double v = 0;
        for (int k = 1; k <= maxHarmonics; ++k) {
            const double f = f0 * k;
            if (f > 7000) break;
            phase[k - 1] += f / kSampleRate;
            // A glottal-like source falls off by 1/k; the vowel shapes it.
            v += SinTurns(phase[k - 1]) * VowelGain(s, f) / k;
        }
        v *= Envelope(t, s.seconds);
        // The consonant: 8 ms of fading noise before the vowel takes over.
        noise = noise * 1664525u + 1013904223u;
        const double n = (static_cast<double>(noise >> 8) / 8388608.0) - 1.0;
        if (t < 0.008) v += n * s.consonant * (1.0 - t / 0.008);
        mono[static_cast<size_t>(i)] = v;
        peak = std::max(peak, v < 0 ? -v : v);
    }
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    const double scale = peak > 0 ? 0.6 * 32767.0 / peak : 0;
    for (int i = 0; i < frames; ++i) {
        const auto sample = static_cast<int16_t>(mono[static_cast<size_t>(i)] * scale);
        out[static_cast<size_t>(i) * 2] = sample;
        out[static_cast<size_t>(i) * 2 + 1] = sample;
    }
    return out;
}

}  // namespace songgen
