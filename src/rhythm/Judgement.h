#pragma once
// The verdict on one note (or one end of a long note).
#include "rhythm/NoteKinds.h"

namespace rhythm {

enum class NotePart { Head, Tail };  // Tail: a long note's release

struct Judgement {
    int note = 0;  // index in the chart
    NotePart part = NotePart::Head;
    Grade grade = Grade::Miss;
    double error = 0;  // input time - target time, seconds; 0 for a miss or a held-through end
    double time = 0;   // song time at which it was decided
    bool operator==(const Judgement&) const = default;
};

}  // namespace rhythm
