/*
 * Renders the events of an arrangement into three buses, then mixes them down to 16-bit samples.
 * Bass and chords go to a bus that is turned down under the kick, the lead to one that also feeds
 * the echo, and the rest to the dry bus. The echo needs the finished lead bus and writes into the
 * dry one, so it runs after the voices and before the mix.
 */
#include "Synthesizer.h"

#include <algorithm>

#include "DetMath.h"
#include "StereoBuffer.h"
#include "Timeline.h"
#include "VoiceRenderer.h"

namespace songgen {

namespace {

bool Ducked(Instrument i) {
    return i == Instrument::Bass || i == Instrument::Chord;
}

// Bass and chords dip under every kick: the pumping that makes a groove dance.
std::vector<float> KickDuck(const SongDefinition& song, const Arrangement& a, int64_t frames) {
    std::vector<float> duck(static_cast<size_t>(frames), 1.0f);
    const double release = DecayFactor(0.09);
    for (const auto& e : a.events) {
        if (e.instrument != Instrument::Kick) continue;
        double depth = 0.5;
        for (int64_t n = StepToSample(song, e.step); n < frames && depth > 0.001; ++n) {
            // Assigned, not multiplied, so kicks do not stack: where two dips overlap, the kick
            // handled last sets the gain.
            duck[static_cast<size_t>(n)] = static_cast<float>(1.0 - depth);
            depth *= release;
        }
    }
    return duck;
}

// Ping-pong echo of the lead, a dotted eighth long: first repeat left, then right.
void AddEcho(const SongDefinition& song, const StereoBuffer& send, StereoBuffer& out) {
    const size_t delay = static_cast<size_t>(StepToSample(song, 3));
    std::vector<float> l(send.left.size()), r(send.right.size());
    // Starting at delay keeps i - delay from going below zero. For a lead sample of 1 in both
    // channels, the repeats come out as 0.3 left, 0.12 right, then 0.048 left.
    for (size_t i = delay; i < l.size(); ++i) {
        const double mono = 0.5 * (send.left[i - delay] + send.right[i - delay]);
        l[i] = static_cast<float>(mono + 0.4 * r[i - delay]);
        r[i] = static_cast<float>(0.4 * l[i - delay]);
        out.Add(static_cast<int64_t>(i), 0.3 * l[i], 0.3 * r[i]);
    }
}

}  // namespace

std::vector<int16_t> Synthesizer::Render(const SongDefinition& song, const Arrangement& a) {
    // Adds 1.5 seconds for the last sounds to fade. At tempo 120, 16 steps give 96000 + 72000 =
    // 168000 frames.
    const int64_t frames = StepToSample(song, a.totalSteps) + kSampleRate * 3 / 2;
    const double stepSeconds = 60.0 / (song.tempo * song.stepsPerBeat);
    const VoiceRenderer voices(stepSeconds);
    StereoBuffer dry(frames), ducked(frames), lead(frames);
    uint32_t seed = 0x2545F491u + static_cast<uint32_t>(song.stage) * 7919u;
    for (const auto& e : a.events) {
        // Advances for each event, pitched ones included, so repeated hits get different noise
        // while the same song gives the same samples. Adding an event changes the noise of those
        // after it.
        seed = seed * 1664525u + 1013904223u;
        StereoBuffer& bus =
            Ducked(e.instrument) ? ducked : (e.instrument == Instrument::Lead ? lead : dry);
        voices.Render(e, StepToSample(song, e.step), seed, bus);
    }
    AddEcho(song, lead, dry);
    const auto duck = KickDuck(song, a, frames);
    std::vector<int16_t> pcm(static_cast<size_t>(frames) * 2);
    for (int64_t n = 0; n < frames; ++n) {
        const size_t i = static_cast<size_t>(n);
        const double l = dry.left[i] + lead.left[i] + ducked.left[i] * duck[i];
        const double r = dry.right[i] + lead.right[i] + ducked.right[i] * duck[i];
        // SoftClip stays within ±1, so 32000 cannot overflow int16_t. A sum of 1.0 becomes about
        // 0.703, or 22507.
        pcm[2 * i] = static_cast<int16_t>(std::lround(SoftClip(l * 0.85) * 32000.0));
        pcm[2 * i + 1] = static_cast<int16_t>(std::lround(SoftClip(r * 0.85) * 32000.0));
    }
    return pcm;
}

}  // namespace songgen
