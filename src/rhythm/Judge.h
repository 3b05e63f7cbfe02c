#pragma once
// Judges the player's inputs against a chart, each by its own timestamp, so the result does not
// depend on when (in which frame) the input was read. Misses are decided by song time: a note is
// missed once the clock is past its last window.
//
// Call order: feed inputs in timestamp order with Apply, and call Advance(now) once per frame.
// Each input first advances the judge to its own time, so a late-delivered input still sees
// exactly the notes that were open at the moment it happened.
#include <array>
#include <functional>
#include <vector>

#include "rhythm/Chart.h"
#include "rhythm/Judgement.h"
#include "rhythm/LaneInputEvent.h"

namespace rhythm {

class Judge {
public:
    enum class NoteState { Pending, Holding, Done };

    // The chart must outlive the judge.
    explicit Judge(const Chart& chart);

    // Raised for each verdict, in song-time order.
    std::function<void(const Judgement&)> onJudged;
    // Raised when a long note's press was accepted (the hold begins).
    std::function<void(int note)> onLongStarted;

    // Judges one input (first advancing to its time).
    void Apply(const LaneInputEvent& input);
    void Press(int lane, double time);
    void Release(int lane, double time);
    void Swipe(SwipeDirection direction, double time);
    // Misses every note whose last window closed before `time`, and completes holds whose end
    // has come.
    void Advance(double time);

    // Back to the start of the chart: every note pending, nothing held.
    void Reset();

    NoteState State(int note) const { return state_[static_cast<size_t>(note)]; }
    // The long note held in `lane`, or -1.
    int HeldNote(int lane) const { return held_[static_cast<size_t>(lane)]; }
    // Every note judged.
    bool Finished() const { return remaining_ == 0; }
    // The song time the judge has advanced to.
    double Now() const { return now_; }
    const Chart& GetChart() const { return chart_; }

private:
    // The earliest thing that must happen by itself (a miss or a hold end) before `time`.
    struct DueEvent {
        double time;
        int note;
        bool tailEnd;  // a held long note reached its end
    };
    bool NextDue(double time, DueEvent& out) const;
    int PendingInLane(int lane) const;
    int PendingSwipe() const;
    void Emit(int note, NotePart part, Grade grade, double error, double time);
    void Finish(int note);

    const Chart& chart_;
    std::array<std::vector<int>, kLaneCount>
        laneNotes_;  // taps and long notes per lane, in time order
    std::vector<int> swipeNotes_;
    std::array<size_t, kLaneCount> laneNext_{};
    size_t swipeNext_ = 0;
    std::array<int, kLaneCount> held_{};
    std::vector<NoteState> state_;
    int remaining_ = 0;
    double now_ = -1e9;
};

}  // namespace rhythm
