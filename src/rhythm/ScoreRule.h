#pragma once
// Timing windows and points. One place, so the judge, the score and the README agree.
#include "rhythm/NoteKinds.h"

namespace rhythm {

struct ScoreRule {
    // Largest |input time - note time| in seconds that still earns each grade (inclusive).
    static constexpr double kPerfectWindow = 0.020;
    static constexpr double kGreatWindow = 0.045;
    static constexpr double kGoodWindow = 0.090;
    static constexpr double kBadWindow = 0.135;  // later than this the note is missed

    // The grade for a timing error (seconds, either sign); Miss beyond the last window.
    static Grade GradeFor(double error);
    // Base points of a grade: 100, 70, 40, 10, 0.
    static int BasePoints(Grade grade);
    // Points of one judgement, given the combo it leaves (combo bonus 0..10).
    static int Points(Grade grade, int comboAfter);
    // True when the grade keeps the combo going (Perfect, Great, Good).
    static bool KeepsCombo(Grade grade);
};

}  // namespace rhythm
