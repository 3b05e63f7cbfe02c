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

    // Per-stage targets and tempos of the game.
    static constexpr int kNeedScore[3] = {9000, 22000, 48000};
    static constexpr int kBpm[3] = {112, 124, 136};

    // Registers the scene builder with the scene manager.
    static void Register();
    // Builds the scene (the registered builder).
    static void Build(engine::Scene& scene);

    // Headless hands for the next builds (none: the player plays).
    static void SetAutoControls(std::optional<AutoControlOptions> options);
};
