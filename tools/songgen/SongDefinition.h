#pragma once
// The parsed form of a pattern file and the flat list of sounds it expands to.
#include <cstdint>
#include <string>
#include <vector>

namespace songgen {

enum class Instrument { Kick, Snare, Hat, OpenHat, Clap, Bass, Lead, Chord, Whoosh };

// Name used in pattern files ("kick", "lead"...); returns false when unknown.
bool InstrumentFromName(const std::string& name, Instrument& out);
const char* InstrumentName(Instrument instrument);

// One row of a pattern: one token per step ('.', 'x', a note, '-' to hold, an arrow).
struct PatternTrack {
    Instrument instrument = Instrument::Kick;
    std::vector<std::string> steps;
};

struct Pattern {
    std::string name;
    int lengthSteps = 0;
    std::vector<PatternTrack> tracks;
};

// Which sounds of a section become notes: every onset of `instrument` on a multiple of `grid`
// steps.
struct ChartRule {
    Instrument instrument = Instrument::Kick;
    int grid = 1;
};

struct Section {
    std::string name;
    int bars = 0;
    std::vector<std::string> patterns;  // played in turn, repeated to fill the bars
    std::vector<ChartRule> chart;
    int maxChord = 1;  // notes allowed at one instant
};

struct SongDefinition {
    std::string title;
    int stage = 0;
    int tempo = 120;
    int stepsPerBeat = 4;
    int stepsPerBar = 16;
    int transpose = 0;
    std::vector<Pattern> patterns;
    std::vector<Section> sections;
};

// One sound to render. Steps count from the song's first step.
struct SoundEvent {
    Instrument instrument = Instrument::Kick;
    int64_t step = 0;
    int lengthSteps = 1;
    std::vector<int> midi;  // pitched instruments: one entry per voice of a chord
    char direction = 0;     // whoosh: '<', '>', '^' or 'v'
    bool accent = false;
    int section = 0;
    int pitchRank = 0;  // position of the pitch among the pattern's pitches (lane hint)
    int pitchCount = 1;
};

}  // namespace songgen
