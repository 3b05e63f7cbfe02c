#include "rhythm/ScoreRule.h"

#include <algorithm>
#include <cmath>

namespace rhythm {

namespace {
// Chart times are sample counts divided by the rate; keep an offset that is exactly on a window
// edge on the kinder side of it.
constexpr double kEdge = 1e-9;
}  // namespace

Grade ScoreRule::GradeFor(double error) {
    const double e = std::fabs(error);
    if (e <= kPerfectWindow + kEdge) return Grade::Perfect;
    if (e <= kGreatWindow + kEdge) return Grade::Great;
    if (e <= kGoodWindow + kEdge) return Grade::Good;
    if (e <= kBadWindow + kEdge) return Grade::Bad;
    return Grade::Miss;
}

int ScoreRule::BasePoints(Grade grade) {
    switch (grade) {
        case Grade::Perfect:
            return 100;
        case Grade::Great:
            return 70;
        case Grade::Good:
            return 40;
        case Grade::Bad:
            return 10;
        case Grade::Miss:
            return 0;
    }
    return 0;
}

int ScoreRule::Points(Grade grade, int comboAfter) {
    if (!KeepsCombo(grade)) return BasePoints(grade);
    return BasePoints(grade) + std::min(comboAfter, 50) / 5;
}

bool ScoreRule::KeepsCombo(Grade grade) {
    return grade == Grade::Perfect || grade == Grade::Great || grade == Grade::Good;
}

}  // namespace rhythm
