/*
 * Synthesises one sound event at a time and adds it to a stereo buffer. Render picks the voice by
 * instrument, and each voice runs a per-sample loop in which oscillator phases, filter states and
 * decaying levels are local variables. Nothing carries over between events, so voices may overlap
 * freely and mix by addition. Phases are counted in turns, as SinTurns expects, and the drums and
 * the whoosh draw their noise from the seed passed in.
 */
#include "VoiceRenderer.h"

#include <algorithm>

#include "DetMath.h"

namespace songgen {

namespace {

constexpr double kSr = kSampleRate;

// Equal-power pan gains for pan in [-1, 1].
struct Pan {
    double l, r;
    explicit Pan(double pan) {
        // Maps pan onto a quarter turn, where the two gains are a sine and cosine whose squares
        // add up to 1. Pan -1 gives left 1 and right 0; pan 0 gives about 0.707 for both.
        const double turns = (pan + 1.0) / 8.0;  // 0 .. 1/4 turn
        l = SinTurns(turns + 0.25);
        r = SinTurns(turns);
    }
};

int64_t Frames(double seconds) {
    return static_cast<int64_t>(seconds * kSr);
}

// A 2 ms fade-in: starts on the step's sample without a click.
double Attack(int64_t n, double seconds = 0.002) {
    const double len = seconds * kSr;
    // The very first sample is scaled by 0. With the default 2 ms the ramp spans about 96 samples,
    // so sample 48 is at half level.
    return n < len ? n / len : 1.0;
}

// Gate of a held note: full while held, then a short exponential release.
class Gate {
public:
    // A quarter of the release time is used as the time constant, so after releaseSeconds the
    // level is e^-4, about 2%.
    Gate(double heldSeconds, double releaseSeconds)
        : held_(Frames(heldSeconds)), release_(DecayFactor(releaseSeconds / 4.0)) {}
    // Call this once per sample with rising n: each call past the hold shrinks level_ further, so
    // an extra call would shorten the release.
    double Next(int64_t n) {
        if (n >= held_) level_ *= release_;
        return level_;
    }

private:
    int64_t held_;
    double release_;
    double level_ = 1.0;
};

}  // namespace

// Frames that run past the end of the buffer are dropped by StereoBuffer::Add, so the voices do
// not check for it. Both hats share one method and differ by the flag.
void VoiceRenderer::Render(const SoundEvent& e, int64_t start, uint32_t seed,
                           StereoBuffer& out) const {
    switch (e.instrument) {
        case Instrument::Kick:
            Kick(e, start, seed, out);
            break;
        case Instrument::Snare:
            Snare(e, start, seed, out);
            break;
        case Instrument::Hat:
            Hat(e, start, seed, false, out);
            break;
        case Instrument::OpenHat:
            Hat(e, start, seed, true, out);
            break;
        case Instrument::Clap:
            Clap(e, start, seed, out);
            break;
        case Instrument::Bass:
            Bass(e, start, out);
            break;
        case Instrument::Lead:
            Lead(e, start, out);
            break;
        case Instrument::Chord:
            Chord(e, start, out);
            break;
        case Instrument::Whoosh:
            Whoosh(e, start, seed, out);
            break;
    }
}

void VoiceRenderer::Kick(const SoundEvent& e, int64_t start, uint32_t seed,
                         StereoBuffer& out) const {
    Noise noise(seed);
    const double pitchDecay = DecayFactor(0.03), ampDecay = DecayFactor(0.22),
                 clickDecay = DecayFactor(0.002);
    double pitch = 1.0, amp = e.accent ? 1.0 : 0.9, click = 0.35, phase = 0.0;
    for (int64_t n = 0, end = Frames(0.5); n < end; ++n) {
        const double s = (SinTurns(phase) * amp + noise.Next() * click) * Attack(n, 0.0005);
        out.Add(start + n, s, s);
        // Sweeps from 156 Hz down towards 46 Hz. Adding up the phase step by step keeps the wave
        // continuous while the frequency changes; multiplying the current frequency by time would
        // make it jump.
        phase += (46.0 + 110.0 * pitch) / kSr;
        pitch *= pitchDecay;
        amp *= ampDecay;
        click *= clickDecay;
    }
}

void VoiceRenderer::Snare(const SoundEvent& e, int64_t start, uint32_t seed,
                          StereoBuffer& out) const {
    Noise noise(seed);
    const Pan pan(0.05);
    const double toneDecay = DecayFactor(0.05), noiseDecay = DecayFactor(0.12);
    double tone = 0.45, hiss = e.accent ? 0.7 : 0.55, phase = 0.0, low = 0.0;
    for (int64_t n = 0, end = Frames(0.45); n < end; ++n) {
        const double x = noise.Next();
        // A one-pole low-pass follows the noise, and subtracting it below leaves the bright part
        // for the hiss.
        low += 0.3 * (x - low);
        const double s = (SinTurns(phase) * tone + (x - low) * hiss) * Attack(n, 0.001);
        out.Add(start + n, s * pan.l, s * pan.r);
        phase += 185.0 / kSr;
        tone *= toneDecay;
        hiss *= noiseDecay;
    }
}

void VoiceRenderer::Hat(const SoundEvent& e, int64_t start, uint32_t seed, bool open,
                        StereoBuffer& out) const {
    Noise noise(seed);
    const Pan pan(0.3);
    const double decay = DecayFactor(open ? 0.16 : 0.028);
    double amp = (e.accent ? 0.26 : 0.18) * (open ? 0.8 : 1.0), low1 = 0.0, low2 = 0.0;
    for (int64_t n = 0, end = Frames(open ? 0.6 : 0.15); n < end; ++n) {
        const double x = noise.Next();
        // Two high-pass stages in a row, each subtracting its own low-pass, remove more of the low
        // end than one would.
        low1 += 0.55 * (x - low1);
        const double h = x - low1;
        low2 += 0.55 * (h - low2);
        const double s = (h - low2) * amp * Attack(n, 0.0005);
        out.Add(start + n, s * pan.l, s * pan.r);
        amp *= decay;
    }
}

void VoiceRenderer::Clap(const SoundEvent& e, int64_t start, uint32_t seed,
                         StereoBuffer& out) const {
    Noise noise(seed);
    const Pan pan(-0.12);
    const double burstDecay = DecayFactor(0.005), tailDecay = DecayFactor(0.1);
    const int64_t burstGap = Frames(0.011);
    double burst = 1.0, tail = 0.0, low = 0.0, band = 0.0;
    const double level = e.accent ? 0.6 : 0.48;
    for (int64_t n = 0, end = Frames(0.5); n < end; ++n) {
        // Restarts the burst twice, about 11 and 22 ms in, which with the initial one makes three
        // claps. The longer tail joins one gap later, at about 33 ms.
        if (n > 0 && n % burstGap == 0 && n <= 2 * burstGap) burst = 1.0;
        if (n == 3 * burstGap) tail = 0.7;
        const double x = noise.Next();
        low += 0.35 * (x - low);
        // Smoothing the high-passed noise takes off its top as well, leaving a band in the middle.
        band += 0.5 * ((x - low) - band);
        const double s = band * (burst + tail) * level * Attack(n, 0.0005);
        out.Add(start + n, s * pan.l, s * pan.r);
        burst *= burstDecay;
        tail *= tailDecay;
    }
}

void VoiceRenderer::Bass(const SoundEvent& e, int64_t start, StereoBuffer& out) const {
    const double held = e.lengthSteps * stepSeconds_;
    Gate gate(held * 0.92, 0.03);
    // The event must carry at least one pitch, since front() on an empty vector is undefined.
    const double freq = MidiToHz(e.midi.front());
    const double envDecay = DecayFactor(0.08);
    double env = 1.0, phase = 0.0, low = 0.0;
    for (int64_t n = 0, end = Frames(held + 0.05); n < end; ++n) {
        const double frac = phase - std::floor(phase);
        const double saw = 2.0 * frac - 1.0;
        const double cutoff = 220.0 + 1600.0 * env;
        // Filter coefficient for the moving cutoff, which falls from 1820 Hz towards 220 Hz. It
        // starts near 0.24, and the cap at 1 keeps the filter from overshooting its input.
        const double a = std::min(1.0, 2.0 * kPi * cutoff / kSr);
        low += a * (saw - low);
        const double s = (low * 0.55 + SinTurns(phase) * 0.45) * gate.Next(n) * 0.5 * Attack(n);
        out.Add(start + n, s, s);
        phase += freq / kSr;
        env *= envDecay;
    }
}

void VoiceRenderer::Lead(const SoundEvent& e, int64_t start, StereoBuffer& out) const {
    const double held = e.lengthSteps * stepSeconds_;
    Gate gate(held * 0.9, 0.07);
    const double freq = MidiToHz(e.midi.front());
    const double indexDecay = DecayFactor(0.12), bodyDecay = DecayFactor(0.2);
    double index = 1.0, body = 1.0, carrier = 0.0, modulator = 0.0, vibrato = 0.0;
    // Runs 0.12 s past the hold so that the release, which began at 90% of it, has dropped to
    // about a thousandth before the loop stops.
    for (int64_t n = 0, end = Frames(held + 0.12); n < end; ++n) {
        const double t = n / kSr;
        // Vibrato waits 0.18 s and then grows over 0.25 s to 0.5% of the pitch, so quick notes
        // stay steady. At t = 0.305 the depth is half of that, 0.0025.
        const double depth = t < 0.18 ? 0.0 : std::min(1.0, (t - 0.18) * 4.0) * 0.005;
        const double f = freq * (1.0 + depth * SinTurns(vibrato));
        const double modIndex = 0.5 + 2.2 * index;
        const double level = 0.6 + 0.4 * body;
        // Phase modulation by a sine at twice the pitch. The index is in radians, hence the
        // division by 2π to get turns; it falls from 2.7 towards 0.5, so the note starts bright
        // and mellows.
        const double s = SinTurns(carrier + modIndex * SinTurns(modulator) / (2.0 * kPi)) * level *
                         gate.Next(n) * 0.26 * Attack(n, 0.003);
        out.Add(start + n, s, s);
        carrier += f / kSr;
        modulator += 2.0 * f / kSr;
        vibrato += 5.5 / kSr;
        index *= indexDecay;
        body *= bodyDecay;
    }
}

void VoiceRenderer::Chord(const SoundEvent& e, int64_t start, StereoBuffer& out) const {
    const double held = e.lengthSteps * stepSeconds_;
    for (size_t v = 0; v < e.midi.size(); ++v) {
        // Gate keeps state, so each voice of the chord needs its own. An event without pitches
        // adds nothing.
        Gate gate(held * 0.85, 0.05);
        const Pan pan(v % 2 == 0 ? -0.35 : 0.35);
        const double freq = MidiToHz(e.midi[v]);
        const double decay = DecayFactor(0.35);
        double amp = 0.09, phase = 0.0;
        for (int64_t n = 0, end = Frames(held + 0.08); n < end; ++n) {
            const double organ =
                SinTurns(phase) + 0.5 * SinTurns(2.0 * phase) + 0.25 * SinTurns(4.0 * phase);
            const double s = organ * amp * gate.Next(n) * Attack(n, 0.004);
            out.Add(start + n, s * pan.l, s * pan.r);
            phase += freq / kSr;
            // Decays towards 0.045, half the starting level, not to zero: a held chord sustains
            // there until the gate closes it.
            amp = 0.045 + (amp - 0.045) * decay;
        }
    }
}

void VoiceRenderer::Whoosh(const SoundEvent& e, int64_t start, uint32_t seed,
                           StereoBuffer& out) const {
    Noise noise(seed);
    // Short events are stretched to 0.24 s to leave room for the sweep; one step at tempo 120
    // would last only 0.125 s.
    const double seconds = std::max(0.24, e.lengthSteps * stepSeconds_);
    const int64_t end = Frames(seconds);
    const bool horizontal = e.direction == '<' || e.direction == '>';
    const double decay = DecayFactor(seconds * 0.45);
    double amp = 0.55, low = 0.0, band = 0.0;
    for (int64_t n = 0; n < end; ++n) {
        const double progress = static_cast<double>(n) / static_cast<double>(end);
        double cutoff = 2400.0, panPos = 0.0;
        // Sideways swipes move the pan at a fixed cutoff, '>' going from left to right. Vertical
        // ones stay centred and move the cutoff: '^' climbs from 700 to 6700 Hz, and other
        // directions fall back the same way.
        if (horizontal)
            panPos = (e.direction == '>' ? -0.9 : 0.9) * (1.0 - 2.0 * progress);
        else
            cutoff = e.direction == '^' ? 700.0 + 6000.0 * progress : 6700.0 - 6000.0 * progress;
        // Tuning of a state-variable filter, 2·sin(π·cutoff/rate), with the angle given in turns.
        // It is recomputed per sample because the cutoff moves; 2400 Hz gives about 0.31.
        const double f = 2.0 * SinTurns(cutoff / (2.0 * kSr));
        const double x = noise.Next();
        const double high = x - low - 0.6 * band;
        // band has to be updated before low, which uses the new value; both carry over to the next
        // sample.
        band += f * high;
        low += f * band;
        const Pan pan(panPos);
        const double s = band * amp * Attack(n, 0.002);
        out.Add(start + n, s * pan.l, s * pan.r);
        amp *= decay;
    }
}

}  // namespace songgen
