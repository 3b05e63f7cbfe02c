/*
 * Derives a chart's verdict count and top score, the latter by adding ScoreRule's Perfect points
 * for each combo step from 1.
 */
#include "rhythm/Chart.h"

#include "rhythm/ScoreRule.h"

namespace rhythm {

int Chart::JudgementCount() const {
    int count = 0;
    for (const auto& n : notes) count += n.type == NoteType::Long ? 2 : 1;
    return count;
}

int Chart::MaxScore() const {
    int score = 0;
    const int count = JudgementCount();
    for (int combo = 1; combo <= count; ++combo) score += ScoreRule::Points(Grade::Perfect, combo);
    return score;
}

}  // namespace rhythm
