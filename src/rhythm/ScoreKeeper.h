#pragma once
// Score, combo, best combo, misses and the count of each grade, fed by judgements.
#include <array>
#include <cstdint>

#include "rhythm/Judgement.h"

namespace rhythm {

class ScoreKeeper {
public:
    // Books one judgement; returns the points it earned.
    int Apply(const Judgement& judgement);
    // Score, combo, best combo, misses and grade counts back to 0.
    void Reset();

    int32_t score = 0;
    int combo = 0;
    int bestCombo = 0;
    int misses = 0;
    std::array<int, kGradeCount> gradeCounts{};

    int Count(Grade grade) const { return gradeCounts[static_cast<size_t>(grade)]; }
};

}  // namespace rhythm
