#pragma once
// The main scene: the stage before the cave with its cast and lights, the playfield on the right,
// the title, the stage screens and the story, all driven by StageManager.
#include <optional>

#include "game/stage/AutoControls.h"

namespace engine {
class Scene;
}

class MainScene {
public:
    static constexpr const char* kName = "MainScene";

    // Per-stage cumulative targets, measured with the autoplayer (see the README): a player
    // hitting 85% of the notes clears stage 1 and 2 and misses stage 3's check about 65 s into its
    // song, 60% fails stage 2, 95% clears everything. The tempos are the songs' own.
    static constexpr int kNeedScore[3] = {7500, 30000, 62000};
    static constexpr int kBpm[3] = {112, 124, 136};

    // Registers the scene builder with the scene manager.
    static void Register();
    // Builds the scene (the registered builder).
    static void Build(engine::Scene& scene);

    // Headless hands for the next builds (none: the player plays).
    static void SetAutoControls(std::optional<AutoControlOptions> options);
};
