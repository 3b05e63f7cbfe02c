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
    double consonant;    // loudness of the noise burst at the front
    double tremble = 0;  // depth of a 7 Hz pitch wobble, as a share of the pitch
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

namespace {

std::vector<double> Render(const SyllableShape& s, uint32_t seed) {
    const int frames = static_cast<int>(s.seconds * kSampleRate);
    const int maxHarmonics = 24;
    double phase[maxHarmonics] = {};
    std::vector<double> mono(static_cast<size_t>(frames));
    uint32_t noise = 0x9E3779B9u + seed;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double f0 = Pitch(s, t) * (1.0 + s.tremble * SinTurns(7.0 * t));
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
    }
    return mono;
}

std::vector<int16_t> ToStereo(const std::vector<double>& mono, double level) {
    double peak = 0;
    for (double v : mono) peak = std::max(peak, v < 0 ? -v : v);
    std::vector<int16_t> out(mono.size() * 2);
    const double scale = peak > 0 ? level * 32767.0 / peak : 0;
    for (size_t i = 0; i < mono.size(); ++i) {
        const auto sample = static_cast<int16_t>(mono[i] * scale);
        out[i * 2] = sample;
        out[i * 2 + 1] = sample;
    }
    return out;
}

}  // namespace

std::vector<int16_t> VoiceSynth::Syllable(int number) {
    return ToStereo(Render(kShapes[number == 2 ? 1 : 0], static_cast<uint32_t>(number)), 0.6);
}

std::vector<int16_t> VoiceSynth::Cry() {
    const SyllableShape sob{
        0.75, 560, 640, 360, {{480, 110, 1.0}, {1900, 220, 0.8}, {2700, 300, 0.4}}, 0.05, 0.035};
    return ToStereo(Render(sob, 3), 0.6);
}

std::vector<int16_t> VoiceSynth::Aww() {
    const SyllableShape aw{
        0.32, 260, 300, 230, {{750, 120, 1.0}, {1150, 150, 0.7}, {2600, 300, 0.3}}, 0.02};
    const SyllableShape ww{
        0.5, 240, 250, 170, {{520, 110, 1.0}, {1000, 150, 0.6}, {2500, 300, 0.3}}, 0.0, 0.02};
    std::vector<double> mono = Render(aw, 4);
    mono.resize(mono.size() + static_cast<size_t>(0.04 * kSampleRate), 0.0);
    const std::vector<double> second = Render(ww, 5);
    mono.insert(mono.end(), second.begin(), second.end());
    return ToStereo(mono, 0.55);
}

std::vector<int16_t> VoiceSynth::Applause() {
    const double seconds = 3.5;
    const int frames = static_cast<int>(seconds * kSampleRate);
    std::vector<double> mono(static_cast<size_t>(frames), 0.0);
    uint32_t rng = 0xC0FFEEu;
    auto next = [&rng] {
        rng = rng * 1664525u + 1013904223u;
        return static_cast<double>(rng >> 8) / 16777216.0;  // 0..1
    };
    // Claps thicken over the first second and thin out at the end.
    for (int clap = 0; clap < 900; ++clap) {
        const double at = next() * seconds;
        const double swell = at < 1.0 ? at : (at > 2.5 ? (seconds - at) / 1.0 : 1.0);
        if (next() > swell) continue;
        const int start = static_cast<int>(at * kSampleRate);
        const int length = static_cast<int>((0.008 + 0.01 * next()) * kSampleRate);
        const double loud = 0.4 + 0.6 * next();
        double last = 0;
        for (int i = 0; i < length && start + i < frames; ++i) {
            const double white = next() * 2.0 - 1.0;
            const double bright = white - last;  // a first difference: a crisp, high clap
            last = white;
            const double fall = 1.0 - static_cast<double>(i) / length;
            mono[static_cast<size_t>(start + i)] += bright * loud * fall * fall;
        }
    }
    return ToStereo(mono, 0.5);
}

}  // namespace songgen
