/*
 * Matches timed inputs to notes and reports verdicts through onJudged. The constructor sorts note
 * indexes into one queue per lane and one for swipes, and a cursor marks the first unjudged entry
 * of each. Press, Release and Swipe first call Advance, which settles overdue misses and finished
 * holds, and then look only at the front of their queue or at the held note. A long note leaves
 * its queue when pressed and waits in held_ for its second verdict.
 */
#include "rhythm/Judge.h"

#include "rhythm/ScoreRule.h"

namespace rhythm {

Judge::Judge(const Chart& chart) : chart_(chart) {
    for (size_t i = 0; i < chart.notes.size(); ++i) {
        const ChartNote& n = chart.notes[i];
        if (n.type == NoteType::Swipe)
            swipeNotes_.push_back(static_cast<int>(i));
        else
            laneNotes_[static_cast<size_t>(n.lane)].push_back(static_cast<int>(i));
    }
    Reset();
}

// The clock restarts far below zero so that inputs stamped before the music begins still advance
// it.
void Judge::Reset() {
    state_.assign(chart_.notes.size(), NoteState::Pending);
    laneNext_.fill(0);
    swipeNext_ = 0;
    held_.fill(-1);
    remaining_ = static_cast<int>(chart_.notes.size());
    now_ = -1e9;
}

void Judge::Apply(const LaneInputEvent& input) {
    switch (input.kind) {
        case LaneInputEvent::Kind::Press:
            Press(input.lane, input.time);
            break;
        case LaneInputEvent::Kind::Release:
            Release(input.lane, input.time);
            break;
        case LaneInputEvent::Kind::Swipe:
            Swipe(input.direction, input.time);
            break;
    }
}

int Judge::PendingInLane(int lane) const {
    const auto& notes = laneNotes_[static_cast<size_t>(lane)];
    const size_t next = laneNext_[static_cast<size_t>(lane)];
    return next < notes.size() ? notes[next] : -1;
}

int Judge::PendingSwipe() const {
    return swipeNext_ < swipeNotes_.size() ? swipeNotes_[swipeNext_] : -1;
}

void Judge::Press(int lane, double time) {
    if (lane < 0 || lane >= kLaneCount) return;
    Advance(time);
    if (held_[static_cast<size_t>(lane)] >= 0)
        return;  // a second press of a held lane means nothing
    const int note = PendingInLane(lane);
    if (note < 0) return;
    const ChartNote& n = chart_.notes[static_cast<size_t>(note)];
    const double error = time - n.time;
    const Grade grade = ScoreRule::GradeFor(error);
    // The cursor has not moved yet, so the note stays pending and a later press can still hit it.
    if (grade == Grade::Miss) return;  // too early: the press is not meant for this note
    ++laneNext_[static_cast<size_t>(lane)];
    Emit(note, NotePart::Head, grade, error, time);
    if (n.type == NoteType::Long) {
        state_[static_cast<size_t>(note)] = NoteState::Holding;
        held_[static_cast<size_t>(lane)] = note;
        if (onLongStarted) onLongStarted(note);
    } else {
        Finish(note);
    }
}

void Judge::Release(int lane, double time) {
    if (lane < 0 || lane >= kLaneCount) return;
    Advance(time);
    const int note = held_[static_cast<size_t>(lane)];
    // When Advance has just completed the hold at its end, nothing is held and the release is
    // ignored. Letting go at 3.95 of a hold that ends at 4.0 is graded with an error of -0.05.
    if (note < 0) return;
    held_[static_cast<size_t>(lane)] = -1;
    const double error = time - chart_.notes[static_cast<size_t>(note)].endTime;
    const Grade grade = ScoreRule::GradeFor(error);
    // A release graded Miss still finishes the note. It cannot be picked up again, because the
    // lane's cursor moved past it at the press.
    Emit(note, NotePart::Tail, grade, grade == Grade::Miss ? 0.0 : error, time);
    Finish(note);
}

void Judge::Swipe(SwipeDirection direction, double time) {
    Advance(time);
    const int note = PendingSwipe();
    if (note < 0) return;
    const ChartNote& n = chart_.notes[static_cast<size_t>(note)];
    const double error = time - n.time;
    const Grade grade = ScoreRule::GradeFor(error);
    // A swipe in the wrong direction costs nothing: the note stays pending and can still be hit
    // while its window is open.
    if (grade == Grade::Miss || direction != n.direction) return;
    ++swipeNext_;
    Emit(note, NotePart::Head, grade, error, time);
    Finish(note);
}

// Only queue fronts and held notes need a look: a queue is in time order and its notes share one
// window length, so its front has the earliest deadline. Candidates due at the same time go by the
// lower note index.
bool Judge::NextDue(double time, DueEvent& out) const {
    bool found = false;
    auto consider = [&](double at, int note, bool tailEnd) {
        if (found && (at > out.time || (at == out.time && note >= out.note))) return;
        out = {at, note, tailEnd};
        found = true;
    };
    for (int lane = 0; lane < kLaneCount; ++lane) {
        const int note = PendingInLane(lane);
        if (note >= 0) {
            const double deadline =
                chart_.notes[static_cast<size_t>(note)].time + ScoreRule::kBadWindow;
            // Strict, so a note whose deadline is exactly `time` stays open for an input at that
            // instant. A hold end below uses <= and completes on the instant itself.
            if (deadline < time) consider(deadline, note, false);
        }
        const int held = held_[static_cast<size_t>(lane)];
        if (held >= 0) {
            const double end = chart_.notes[static_cast<size_t>(held)].endTime;
            if (end <= time) consider(end, held, true);
        }
    }
    const int swipe = PendingSwipe();
    if (swipe >= 0) {
        const double deadline =
            chart_.notes[static_cast<size_t>(swipe)].time + ScoreRule::kBadWindow;
        if (deadline < time) consider(deadline, swipe, false);
    }
    return found;
}

void Judge::Advance(double time) {
    // The clock moves back only through Reset. An input stamped earlier than the clock is still
    // graded by its own time, but against the notes open now.
    if (time <= now_) return;
    DueEvent due{};
    // One event per round, because settling it uncovers the next note of that queue. Verdicts
    // carry the time they fell due, not `time`, so one long frame reports the same moments as
    // several short ones.
    while (NextDue(time, due)) {
        const ChartNote& n = chart_.notes[static_cast<size_t>(due.note)];
        if (due.tailEnd) {
            // Held to the end: the release is as good as it gets.
            held_[static_cast<size_t>(n.lane)] = -1;
            Emit(due.note, NotePart::Tail, Grade::Perfect, 0.0, due.time);
            Finish(due.note);
            continue;
        }
        if (n.type == NoteType::Swipe)
            ++swipeNext_;
        else
            ++laneNext_[static_cast<size_t>(n.lane)];
        Emit(due.note, NotePart::Head, Grade::Miss, 0.0, due.time);
        // A missed long note gives both of its verdicts at once, which keeps the total equal to
        // Chart::JudgementCount.
        if (n.type == NoteType::Long) Emit(due.note, NotePart::Tail, Grade::Miss, 0.0, due.time);
        Finish(due.note);
    }
    now_ = time;
}

// Callers emit before they change the note's state, so inside onJudged the note still reads as
// Pending or Holding, and Finished() is still false during the last verdict.
void Judge::Emit(int note, NotePart part, Grade grade, double error, double time) {
    if (onJudged) onJudged(Judgement{note, part, grade, error, time});
}

void Judge::Finish(int note) {
    state_[static_cast<size_t>(note)] = NoteState::Done;
    --remaining_;
}

}  // namespace rhythm
