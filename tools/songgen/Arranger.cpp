/*
 * Flattens a song into one list of sounds with absolute step positions. Each section looks up its
 * patterns by name, turns each track row into events relative to the pattern's start, and repeats
 * those until the section is full. A final sort merges the tracks into time order, which the chart
 * building relies on to gather simultaneous sounds.
 */
#include "Arranger.h"

#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace songgen {

namespace {

bool IsDrum(Instrument i) {
    return i == Instrument::Kick || i == Instrument::Snare || i == Instrument::Hat ||
           i == Instrument::OpenHat || i == Instrument::Clap;
}

// The first pattern of that name wins. The reference points into `song`, which must outlive its
// use.
const Pattern& FindPattern(const SongDefinition& song, const std::string& name) {
    for (const auto& p : song.patterns)
        if (p.name == name) return p;
    throw ParseError("unknown pattern \"" + name + "\"");
}

// Splits on '+', so "C4+E4+G4" gives 60, 64, 67 before transposing. One bad part empties the whole
// result, which the caller reports as not a note.
std::vector<int> ParseChord(const std::string& token, int transpose) {
    std::vector<int> notes;
    std::stringstream in(token);
    for (std::string part; std::getline(in, part, '+');) {
        int midi = Arranger::ParseNote(part);
        if (midi < 0) return {};
        notes.push_back(midi + transpose);
    }
    return notes;
}

// One pass over a track row, producing its events relative to the pattern's start.
std::vector<SoundEvent> TrackEvents(const PatternTrack& track, const SongDefinition& song,
                                    const std::string& pattern) {
    std::vector<SoundEvent> out;
    for (size_t i = 0; i < track.steps.size(); ++i) {
        const std::string& t = track.steps[i];
        if (t == ".") continue;
        if (t == "-") {
            // A hold lengthens the event before it, so a row cannot open with one, and drums have
            // no length to extend. The step in the message counts from 1.
            if (out.empty() || IsDrum(track.instrument))
                throw ParseError("pattern \"" + pattern + "\": '-' holds nothing at step " +
                                 std::to_string(i + 1));
            out.back().lengthSteps++;
            continue;
        }
        SoundEvent e;
        e.instrument = track.instrument;
        e.step = static_cast<int64_t>(i);
        if (IsDrum(track.instrument)) {
            if (t != "x" && t != "X")
                throw ParseError("pattern \"" + pattern + "\": drum step \"" + t +
                                 "\" is not x, X or .");
            e.accent = t == "X";
        } else if (track.instrument == Instrument::Whoosh) {
            if (t != "<" && t != ">" && t != "^" && t != "v")
                throw ParseError("pattern \"" + pattern + "\": whoosh step \"" + t +
                                 "\" is not an arrow");
            e.direction = t[0];
        } else {
            e.midi = ParseChord(t, song.transpose);
            if (e.midi.empty())
                throw ParseError("pattern \"" + pattern + "\": \"" + t + "\" is not a note");
        }
        out.push_back(std::move(e));
    }
    // Lanes follow pitch: rank every onset among the distinct top notes of the row.
    std::set<int> pitches;
    // Only the top note of a chord counts, and equal tops share a rank. Tops 60, 67, 60, 64 give
    // three distinct pitches and the ranks 0, 2, 0, 1.
    for (const auto& e : out)
        if (!e.midi.empty()) pitches.insert(*std::max_element(e.midi.begin(), e.midi.end()));
    for (auto& e : out) {
        // Drums and whooshes carry no notes; their lanes are chosen without a rank.
        if (e.midi.empty()) continue;
        int top = *std::max_element(e.midi.begin(), e.midi.end());
        e.pitchRank = static_cast<int>(std::distance(pitches.begin(), pitches.find(top)));
        e.pitchCount = static_cast<int>(pitches.size());
    }
    return out;
}

}  // namespace

int Arranger::ParseNote(const std::string& token) {
    static const std::map<char, int> base = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                             {'G', 7}, {'A', 9}, {'B', 11}};
    if (token.size() < 2) return -1;
    auto it = base.find(token[0]);
    if (it == base.end()) return -1;
    int semitone = it->second;
    size_t i = 1;
    if (token[i] == '#') {
        ++semitone;
        ++i;
    } else if (token[i] == 'b') {
        --semitone;
        ++i;
    }
    // Exactly one octave digit must remain. The length test comes first, so "C#" fails before the
    // missing digit is looked at.
    if (i + 1 != token.size() || token[i] < '0' || token[i] > '8') return -1;
    // Octaves start at C, with C4 as 60: (4 + 1) * 12 + 0. "Bb2" gives 3 * 12 + 10 = 46. The
    // lowest result is 11, for "Cb0", so -1 cannot be mistaken for a note.
    return (token[i] - '0' + 1) * 12 + semitone;
}

Arrangement Arranger::Arrange(const SongDefinition& song) {
    Arrangement a;
    int64_t start = 0;
    for (size_t s = 0; s < song.sections.size(); ++s) {
        const Section& section = song.sections[s];
        const int64_t length = static_cast<int64_t>(section.bars) * song.stepsPerBar;
        // Recorded for each section, even one without patterns, so the indexes match
        // song.sections.
        a.sectionStartStep.push_back(start);
        for (const auto& name : section.patterns) {
            const Pattern& pattern = FindPattern(song, name);
            for (const auto& track : pattern.tracks) {
                const auto events = TrackEvents(track, song, pattern.name);
                // The pattern's length must be above zero for this loop to advance. A 12-step
                // pattern in a 32-step section starts at 0, 12 and 24, and the last pass is cut
                // after 8 steps.
                for (int64_t loop = 0; loop < length; loop += pattern.lengthSteps) {
                    // Copies each event, because the edits below belong to this repeat alone and
                    // the next one needs the originals.
                    for (SoundEvent e : events) {
                        if (loop + e.step >= length) continue;
                        // A hold cannot ring past its section's end.
                        e.lengthSteps = static_cast<int>(
                            std::min<int64_t>(e.lengthSteps, length - loop - e.step));
                        e.step += start + loop;
                        e.section = static_cast<int>(s);
                        a.events.push_back(std::move(e));
                    }
                }
            }
        }
        start += length;
    }
    a.totalSteps = start;
    // Stable, so sounds of the same step and instrument keep the order in which the section lists
    // its patterns and tracks.
    std::stable_sort(a.events.begin(), a.events.end(),
                     [](const SoundEvent& x, const SoundEvent& y) {
                         if (x.step != y.step) return x.step < y.step;
                         return static_cast<int>(x.instrument) < static_cast<int>(y.instrument);
                     });
    return a;
}

}  // namespace songgen
