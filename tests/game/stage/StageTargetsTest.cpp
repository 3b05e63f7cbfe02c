#include <gtest/gtest.h>

#include "engine/input/Button.h"
#include "game/stage/MainSceneFixture.h"
#include "rhythm/SongPlayer.h"

namespace {

// The targets and tempos of the three stages, played by the autoplayer at a player's accuracy:
// a fair player clears stage 1 at the first try, stage 2 asks for decent play and stage 3 is a
// real challenge, decided at its check about 65 s into the song.
class StageTargetsTest : public MainSceneFixture {
protected:
    // Plays a run at `accuracy` with `seed`, refusing every continue; returns the last event.
    std::string Run(double accuracy, uint64_t seed) {
        rhythm::RhythmSettings::autoplayHitRate = accuracy;
        rhythm::RhythmSettings::autoplaySeed = seed;
        grantContinue = false;
        LoadAtTitle();
        m->uiStartMenu->GetComponentInChildren<engine::Button>()->Press();
        host.RunUntil(
            [&] {
                return !events.empty() && (events.back().rfind("game over", 0) == 0 ||
                                           events.back().rfind("all clear", 0) == 0);
            },
            600);
        return events.back();
    }
};

struct Player {
    double accuracy;
    const char* reaches;  // the run's last event starts with this
};

class FairTargets : public StageTargetsTest,
                    public ::testing::WithParamInterface<std::tuple<Player, int>> {};

TEST_P(FairTargets, EachPlayerGetsAsFarAsTheirPlay) {
    const auto [player, seed] = GetParam();
    EXPECT_EQ(Run(player.accuracy, static_cast<uint64_t>(seed)).rfind(player.reaches, 0), 0u)
        << player.reaches;
}

INSTANTIATE_TEST_SUITE_P(Players, FairTargets,
                         ::testing::Combine(::testing::Values(Player{0.3, "game over stage 1"},
                                                              Player{0.6, "game over stage 2"},
                                                              Player{0.85, "game over stage 3"},
                                                              Player{0.95, "all clear"},
                                                              Player{1.0, "all clear"}),
                                            ::testing::Values(1, 2, 3, 4, 5)));

}  // namespace
