/*
 * Turns the line-based song text into a SongDefinition, or throws a ParseError at the first fault.
 * The text is first cut into words, one entry per source line, and a single cursor then walks
 * those entries. Top-level keywords fill in the song directly, while a pattern block moves the
 * same cursor on to its "end" line. Names are checked as they are read, so a pattern has to be
 * defined above the sections that play it. One table of instrument names serves lookups in both
 * directions.
 */
#include "PatternParser.h"

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace songgen {

namespace {

// The map is built on first use and lives until the program ends, which lets InstrumentName hand
// out pointers into its keys.
const std::map<std::string, Instrument>& InstrumentNames() {
    static const std::map<std::string, Instrument> names = {
        {"kick", Instrument::Kick},    {"snare", Instrument::Snare},
        {"hat", Instrument::Hat},      {"openhat", Instrument::OpenHat},
        {"clap", Instrument::Clap},    {"bass", Instrument::Bass},
        {"lead", Instrument::Lead},    {"chord", Instrument::Chord},
        {"whoosh", Instrument::Whoosh}};
    return names;
}

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    // Extraction skips any whitespace, including the '\r' that a Windows line ending leaves behind
    // after getline.
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

int ToInt(const std::string& word, const std::string& where) {
    try {
        size_t used = 0;
        int v = std::stoi(word, &used);
        // stoi stops at the first character that is not part of the number, so "12x" gives 12 with
        // used = 2. Comparing with the word's length rejects it. Empty and overflowing words throw
        // inside stoi and end in the same ParseError.
        if (used == word.size()) return v;
    } catch (const std::exception&) {
    }
    throw ParseError(where + ": expected a number, got \"" + word + "\"");
}

class Reader {
public:
    Reader(const std::string& text, const std::string& fileName) : fileName_(fileName) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            // A comment starts with '#' at the line's start or after a space ("F#2" is a note).
            for (size_t i = 0; i < line.size(); ++i) {
                if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) {
                    line.erase(i);
                    break;
                }
            }
            // Blank and comment-only lines are stored too, as empty entries, so that an index into
            // lines_ still maps to a line number in the file.
            lines_.push_back(SplitWords(line));
        }
    }

    SongDefinition Read() {
        SongDefinition song;
        // ReadPattern leaves index_ on its "end" line, and the increment here then steps past it.
        // The reference w stays valid meanwhile because lines_ is not changed after construction.
        for (; index_ < lines_.size(); ++index_) {
            const auto& w = lines_[index_];
            if (w.empty()) continue;
            const std::string& key = w[0];
            if (key == "title")
                song.title = Rest(w, 1);
            else if (key == "stage")
                song.stage = ToInt(Arg(w, 1), Where());
            else if (key == "tempo")
                song.tempo = ToInt(Arg(w, 1), Where());
            else if (key == "transpose")
                song.transpose = ToInt(Arg(w, 1), Where());
            else if (key == "pattern")
                song.patterns.push_back(ReadPattern(song, w));
            else if (key == "section")
                song.sections.push_back(ReadSection(song, w));
            else
                throw ParseError(Where() + ": unknown keyword \"" + key + "\"");
        }
        // Checked after the loop because the keywords may come in any order; a song without a
        // tempo line keeps the default of 120. The lower bound also keeps zero out of the tempo
        // divisions in StepToSample and Render.
        if (song.tempo < 40 || song.tempo > 300)
            throw ParseError(fileName_ + ": tempo out of range 40..300");
        if (song.sections.empty()) throw ParseError(fileName_ + ": no sections");
        return song;
    }

private:
    // index_ counts from 0 and line numbers from 1. The result follows the cursor, so inside a
    // pattern it names the row being read, not the pattern's header.
    std::string Where() const { return fileName_ + ":" + std::to_string(index_ + 1); }

    const std::string& Arg(const std::vector<std::string>& w, size_t i) const {
        if (i >= w.size()) throw ParseError(Where() + ": missing value after \"" + w[0] + "\"");
        return w[i];
    }

    // Joins the words with single spaces, so runs of blanks inside a title shrink to one.
    static std::string Rest(const std::vector<std::string>& w, size_t from) {
        std::string s;
        for (size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
        return s;
    }

    Pattern ReadPattern(const SongDefinition& song, const std::vector<std::string>& header) {
        Pattern p;
        p.name = Arg(header, 1);
        // The length is optional and defaults to one bar. With 16 steps per bar, 32 is accepted
        // while 24 and 0 are rejected.
        p.lengthSteps = header.size() > 2 ? ToInt(header[2], Where()) : song.stepsPerBar;
        if (p.lengthSteps <= 0 || p.lengthSteps % song.stepsPerBar != 0)
            throw ParseError(Where() + ": a pattern lasts whole bars");
        for (++index_; index_ < lines_.size(); ++index_) {
            const auto& w = lines_[index_];
            if (w.empty()) continue;
            if (w[0] == "end") {
                // Lengths can be judged only here, since later rows may still extend a track. The
                // error therefore carries the line of "end", not that of the short or long row.
                CheckLengths(p);
                return p;
            }
            // Left unset on purpose of the call below, which writes it only when the name is
            // known; the throw covers the other case.
            Instrument instrument;
            if (!InstrumentFromName(w[0], instrument))
                throw ParseError(Where() + ": unknown instrument \"" + w[0] + "\"");
            // Consecutive rows of one instrument continue each other, so a long pattern reads bar
            // by bar.
            const bool continues = !p.tracks.empty() && p.tracks.back().instrument == instrument &&
                                   static_cast<int>(p.tracks.back().steps.size()) < p.lengthSteps;
            // In a 32-step pattern, two kick rows of 16 steps fill one track and a third kick row
            // opens a second track. A row of another instrument in between also ends the
            // continuation, and the half-filled track then fails CheckLengths.
            if (!continues) p.tracks.push_back(PatternTrack{instrument, {}});
            auto tokens = StepTokens(w);
            auto& steps = p.tracks.back().steps;
            steps.insert(steps.end(), tokens.begin(), tokens.end());
        }
        throw ParseError(fileName_ + ": pattern \"" + p.name + "\" has no \"end\"");
    }

    void CheckLengths(const Pattern& p) const {
        for (const auto& t : p.tracks)
            if (static_cast<int>(t.steps.size()) != p.lengthSteps)
                throw ParseError(Where() + ": pattern \"" + p.name +
                                 "\": " + InstrumentName(t.instrument) + " has " +
                                 std::to_string(t.steps.size()) + " steps, the pattern " +
                                 std::to_string(p.lengthSteps));
    }

    // A row is one token per step, or compact words of one character per step ("x...x.X.").
    static std::vector<std::string> StepTokens(const std::vector<std::string>& w) {
        std::vector<std::string> steps;
        for (size_t i = 1; i < w.size(); ++i) {
            const std::string& word = w[i];
            const bool compact =
                word.size() > 1 && word.find_first_not_of(".xX-<>^v") == std::string::npos;
            // "x..." is split into four steps, while "F#2" contains characters outside the set and
            // stays one step. Single characters take this path too, with the same result as
            // splitting.
            if (!compact) {
                steps.push_back(word);
                continue;
            }
            for (char c : word) steps.emplace_back(1, c);
        }
        return steps;
    }

    Section ReadSection(const SongDefinition& song, const std::vector<std::string>& w) {
        Section s;
        s.name = Arg(w, 1);
        s.bars = ToInt(Arg(w, 2), Where());
        if (s.bars <= 0) throw ParseError(Where() + ": a section needs at least one bar");
        // The words "chart" and "chord" switch how the following words are read, and may come in
        // either order. A bare "chord" is taken as the switch even among chart rules, so a rule
        // for that instrument needs a grid, as in "chord/1".
        enum { Patterns, Chart, Chord } mode = Patterns;
        for (size_t i = 3; i < w.size(); ++i) {
            if (w[i] == "chart") {
                mode = Chart;
                continue;
            }
            if (w[i] == "chord") {
                mode = Chord;
                continue;
            }
            if (mode == Patterns) {
                // Looks only at patterns read so far, which is what enforces definition before
                // use.
                if (!HasPattern(song, w[i]))
                    throw ParseError(Where() + ": unknown pattern \"" + w[i] + "\"");
                s.patterns.push_back(w[i]);
            } else if (mode == Chart) {
                s.chart.push_back(ReadRule(w[i]));
            } else {
                s.maxChord = ToInt(w[i], Where());
                if (s.maxChord < 1 || s.maxChord > 2)
                    throw ParseError(Where() + ": chord is 1 or 2");
            }
        }
        return s;
    }

    ChartRule ReadRule(const std::string& word) const {
        ChartRule rule;
        auto slash = word.find('/');
        // "lead/4" gives the lead on every fourth step. Without a slash, find returns npos, substr
        // keeps the whole word and the grid stays 1. "lead/" fails in ToInt because nothing
        // follows the slash.
        std::string name = word.substr(0, slash);
        if (!InstrumentFromName(name, rule.instrument))
            throw ParseError(Where() + ": unknown instrument \"" + name + "\" in chart rule");
        if (slash != std::string::npos) rule.grid = ToInt(word.substr(slash + 1), Where());
        if (rule.grid <= 0) throw ParseError(Where() + ": chart grid must be positive");
        return rule;
    }

    static bool HasPattern(const SongDefinition& song, const std::string& name) {
        for (const auto& p : song.patterns)
            if (p.name == name) return true;
        return false;
    }

    std::string fileName_;
    std::vector<std::vector<std::string>> lines_;
    size_t index_ = 0;
};

}  // namespace

bool InstrumentFromName(const std::string& name, Instrument& out) {
    auto it = InstrumentNames().find(name);
    if (it == InstrumentNames().end()) return false;
    out = it->second;
    return true;
}

const char* InstrumentName(Instrument instrument) {
    // The binding must stay a reference: c_str() of a copied key would dangle after the return.
    for (const auto& [name, value] : InstrumentNames())
        if (value == instrument) return name.c_str();
    return "?";
}

SongDefinition PatternParser::Parse(const std::string& text, const std::string& fileName) {
    return Reader(text, fileName).Read();
}

SongDefinition PatternParser::ParseFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ParseError(path + ": cannot read");
    std::stringstream buffer;
    buffer << in.rdbuf();
    return Parse(buffer.str(), path);
}

}  // namespace songgen
