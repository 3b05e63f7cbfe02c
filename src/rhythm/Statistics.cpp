/*
 * Adds a label and a change event to the score bookkeeping inherited from ScoreKeeper.
 */
#include "rhythm/Statistics.h"

#include "engine/text/TextLabel.h"

namespace rhythm {

int Statistics::Record(const Judgement& judgement) {
    const int32_t before = score;
    const int points = ScoreKeeper::Apply(judgement);
    // A Miss earns 0, and a score already at the 32-bit maximum stays there, so neither raises the
    // event. Otherwise the label is refreshed first, and listeners run after it.
    if (score != before) {
        RefreshDisplay();
        onScoreChanged.Invoke(std::to_string(score));
    }
    return points;
}

void Statistics::Reset() {
    ScoreKeeper::Reset();
    RefreshDisplay();
}

void Statistics::SetScore(int32_t value) {
    score = value;
    RefreshDisplay();
}

void Statistics::RefreshDisplay() {
    if (scoreDisplay) scoreDisplay->SetText(std::to_string(score));
}

std::string Statistics::ResultLine() const {
    // A long note is judged at press and at release, so these count judgements, not notes.
    std::string line = "score " + std::to_string(score) + " best combo " +
                       std::to_string(bestCombo) + " judgements:";
    for (Grade g : {Grade::Perfect, Grade::Great, Grade::Good, Grade::Bad, Grade::Miss}) {
        std::string name(GradeName(g));
        // The cast to unsigned char matters because tolower is undefined for negative char values
        // other than EOF.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        line += " " + name + " " + std::to_string(Count(g));
    }
    return line;
}

}  // namespace rhythm
