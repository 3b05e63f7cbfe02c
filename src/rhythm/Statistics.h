#pragma once
// The score of a run and its combo counts, with the score display that follows it. The score is
// a public 32-bit field the game may read and write (a continue restores an earlier score).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "rhythm/ScoreKeeper.h"

namespace engine {
class TextLabel;
}

namespace rhythm {

class Statistics : public engine::Component, public ScoreKeeper {
public:
    // Raised after each judgement that changed the score, with the new score as decimal text.
    engine::Event<const std::string&> onScoreChanged;

    // The label that shows the score (optional; any UI or world label).
    engine::TextLabel* scoreDisplay = nullptr;

    // Books a judgement, refreshes the display and raises onScoreChanged if the score moved.
    int Record(const Judgement& judgement);
    // Score, combo, best combo, misses and grade counts to 0; refreshes the display. Raises no
    // score change: nothing was scored.
    void Reset();
    // Writes the score and refreshes the display (no score-changed event).
    void SetScore(int32_t value);
    // Shows the current score on the display.
    void RefreshDisplay();
    // One line for testers, counting judgements (a long note has two):
    // "score 12345 best combo 87 judgements: perfect 80 great 5 good 1 bad 0 miss 2".
    std::string ResultLine() const;
};

}  // namespace rhythm
