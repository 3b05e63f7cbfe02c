/*
 * Picks the playable notes out of an arrangement. Events are taken one instant at a time: the
 * section's chart rules filter them, a priority orders them, and each then asks for a lane near
 * its preferred one. Lane occupancy and the drum alternation carry over from instant to instant,
 * so events must arrive sorted by step. The arrangement must come from the same song, as its
 * section indexes are used on both.
 */
#include "ChartBuilder.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "Timeline.h"

namespace songgen {

namespace {

struct Candidate {
    const SoundEvent* event;
    int priority;  // lower wins a crowded instant
};

// The grid counts from the section's start, not the song's: with grid 4 in a section starting at
// step 40, steps 40, 44 and 48 match. A rule's grid must not be zero.
bool Matches(const Section& section, const SoundEvent& e, int64_t sectionStart) {
    for (const auto& rule : section.chart)
        if (rule.instrument == e.instrument && (e.step - sectionStart) % rule.grid == 0)
            return true;
    return false;
}

int Priority(const SoundEvent& e, int stepsPerBeat) {
    if (e.instrument == Instrument::Whoosh) return 0;
    // The same test makes a note long in Build, so holds claim their lanes ahead of taps.
    if (!e.midi.empty() && e.lengthSteps >= stepsPerBeat) return 1;
    if (e.instrument == Instrument::Lead) return 2;
    if (!e.midi.empty()) return 3;
    return 4;
}

// Kicks, snares and hats share one toggle, so any of them flips the side for the next: from 0, a
// kick goes to lane 1 and a following snare to lane 3.
int PreferredLane(const SoundEvent& e, int& drumToggle) {
    switch (e.instrument) {
        case Instrument::Whoosh:
            return e.direction == '<' ? 0 : e.direction == 'v' ? 1 : e.direction == '^' ? 2 : 3;
        case Instrument::Kick:
            return 1 + (drumToggle++ % 2);
        case Instrument::Snare:
        case Instrument::Clap:
            return (drumToggle++ % 2) ? 3 : 0;
        case Instrument::Hat:
        case Instrument::OpenHat:
            return (drumToggle++ % 2) ? 2 : 1;
        default:
            break;
    }
    // With at least as many pitches as lanes, ranks are scaled down; fewer are centred. If kLanes
    // is 4, six pitches map to lanes 0, 0, 1, 2, 2, 3 and two pitches to 1 and 2.
    if (e.pitchCount >= ChartBuilder::kLanes)
        return e.pitchRank * ChartBuilder::kLanes / e.pitchCount;
    return e.pitchRank + (ChartBuilder::kLanes - e.pitchCount) / 2;
}

// Keeps lanes playable: a lane takes a new note only two steps after its last note ended.
class LaneBook {
public:
    // Low enough that every lane starts free, yet halved so that subtracting 2 in AnyHeld cannot
    // overflow.
    LaneBook() { freeFrom_.fill(INT64_MIN / 2); }
    // The free lane nearest to `preferred`, or -1.
    int Pick(int preferred, int64_t step, const std::vector<int>& takenNow) const {
        // Searches outwards, trying the higher lane first at equal distance. For a preferred lane
        // inside the range, the distances reach every lane.
        for (int d = 0; d < ChartBuilder::kLanes; ++d) {
            for (int lane : {preferred + d, preferred - d}) {
                if (lane < 0 || lane >= ChartBuilder::kLanes) continue;
                if (freeFrom_[lane] > step) continue;
                if (std::find(takenNow.begin(), takenNow.end(), lane) != takenNow.end()) continue;
                return lane;
            }
        }
        return -1;
    }
    void Take(int lane, int64_t lastStep) { freeFrom_[lane] = lastStep + 2; }
    bool AnyHeld(int64_t step) const {
        // Subtracting 2 undoes Take's gap and gives back the step where the last note ended. A
        // hold ending exactly on `step` no longer counts.
        for (auto f : freeFrom_)
            if (f - 2 > step) return true;
        return false;
    }

private:
    std::array<int64_t, ChartBuilder::kLanes> freeFrom_{};
};

}  // namespace

Chart ChartBuilder::Build(const SongDefinition& song, const Arrangement& a, int64_t lengthSamples) {
    Chart chart;
    chart.lengthSamples = lengthSamples;
    for (size_t s = 0; s < song.sections.size(); ++s)
        chart.sections.emplace_back(song.sections[s].name,
                                    StepToSample(song, a.sectionStartStep[s]));

    LaneBook lanes;
    int drumToggle = 0;
    for (size_t i = 0; i < a.events.size();) {
        // Gather the candidates of one instant.
        const int64_t step = a.events[i].step;
        std::vector<Candidate> now;
        // Consumes the whole instant, including events that match no rule, so `i` has moved on
        // before the `continue` below.
        for (; i < a.events.size() && a.events[i].step == step; ++i) {
            const SoundEvent& e = a.events[i];
            const Section& section = song.sections[static_cast<size_t>(e.section)];
            if (Matches(section, e, a.sectionStartStep[static_cast<size_t>(e.section)]))
                now.push_back({&e, Priority(e, song.stepsPerBeat)});
        }
        if (now.empty()) continue;
        std::stable_sort(now.begin(), now.end(),
                         [](auto& x, auto& y) { return x.priority < y.priority; });
        // Any candidate will do here: sections do not overlap in steps, so one instant belongs to
        // one section.
        const int maxChord =
            song.sections[static_cast<size_t>(now.front().event->section)].maxChord;
        std::vector<int> taken;
        for (const Candidate& c : now) {
            const SoundEvent& e = *c.event;
            const bool swipe = e.instrument == Instrument::Whoosh;
            // A swipe stands alone, and never while a hold is down.
            if (swipe && (!taken.empty() || lanes.AnyHeld(step))) continue;
            if (!taken.empty()) {
                const bool full = static_cast<int>(taken.size()) >= maxChord;
                // `taken` is not empty, so the last note in the chart belongs to this instant.
                const bool afterSwipe = chart.notes.back().type == ChartNote::Type::Swipe;
                if (full || afterSwipe) break;
            }
            // The drum toggle advances even when no lane is free and the note is dropped.
            const int lane = lanes.Pick(PreferredLane(e, drumToggle), step, taken);
            if (lane < 0) continue;
            ChartNote note;
            note.lane = lane;
            note.atSample = StepToSample(song, step);
            int64_t lastStep = step;
            if (swipe) {
                note.type = ChartNote::Type::Swipe;
                note.direction = e.direction;
            } else if (!e.midi.empty() && e.lengthSteps >= song.stepsPerBeat) {
                note.type = ChartNote::Type::Long;
                // With 4 steps per beat, a 4-step note at step 8 lasts until 12 and frees its lane
                // at 14. A 3-step note stays a tap, and its lane is free again at 10.
                lastStep = step + e.lengthSteps;
                note.untilSample = StepToSample(song, lastStep);
            }
            lanes.Take(lane, lastStep);
            taken.push_back(lane);
            chart.notes.push_back(note);
        }
    }
    return chart;
}

}  // namespace songgen
