#pragma once
// Keeps the game's sound-effect sources (claps, the game-over sigh, the goddess's cry) at the
// player's effects volume, also when it changes in the settings.
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class AudioSource;
}

class EffectsVolume : public engine::Component {
public:
    std::vector<engine::AudioSource*> sources;  // owned by this scene

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void Apply();
    int listener_ = -1;
};
