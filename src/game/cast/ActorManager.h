#pragma once
// Brings figures in as the score grows: each actor at its own threshold, and the mirror-ball
// group in two steps (switched on 30 units below its place at 35000, raised into it at 44000).
// Everything is hidden when the scene starts and whenever HideAll is called (the title).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}
class Actor;

class ActorManager : public engine::Component {
public:
    static constexpr float kMirrorBallDrop = 30;

    // The actors that can appear, in order; empty (or destroyed) entries are skipped.
    std::vector<engine::WeakRef<Actor>> actors;
    // The mirror-ball group.
    engine::SceneObject* mirrorBallGenerator = nullptr;
    int mirroballStartScore = 35000;
    int mirroballShowScore = 44000;
    // The group has been raised into its place.
    bool mirrorBallShow = false;

    // Hides every actor and switches the group off back at its scene place.
    void HideAll();
    // The score-changed handler: the new score as decimal text. Text that is not a decimal
    // integer is refused with a log line and changes nothing.
    void OnChangeScore(const std::string& scoreText);

protected:
    void Start() override;

private:
    void UpdateMirrorBall(int score);
    // The group is down by kMirrorBallDrop and not yet raised.
    bool mirrorBallLowered_ = false;
};
