#include "rhythm/ScoreKeeper.h"

#include <algorithm>
#include <limits>

#include "rhythm/ScoreRule.h"

namespace rhythm {

int ScoreKeeper::Apply(const Judgement& j) {
    ++gradeCounts[static_cast<size_t>(j.grade)];
    if (j.grade == Grade::Miss) ++misses;
    combo = ScoreRule::KeepsCombo(j.grade) ? combo + 1 : 0;
    bestCombo = std::max(bestCombo, combo);
    const int points = ScoreRule::Points(j.grade, combo);
    // The game may write any score (a continue restores an old one); never wrap around.
    const int64_t sum = static_cast<int64_t>(score) + points;
    score = static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
    return points;
}

void ScoreKeeper::Reset() {
    score = 0;
    combo = 0;
    bestCombo = 0;
    misses = 0;
    gradeCounts.fill(0);
}

}  // namespace rhythm
