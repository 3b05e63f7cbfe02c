#pragma once
// The placeholder a simulated network shows for a full-screen ad: the whole overlay, labelled
// as a test ad of that network, with a close control. A rewarded one counts down in frame time
// and then grants its reward; closing it earlier skips the reward. Main thread only.
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace engine {
class SceneObject;
class UILabel;
}  // namespace engine

namespace platform::ads {

struct TestAdLook {
    std::string network;       // shown name, "AdMob", "Unity Ads"
    std::string kind;          // "Interstitial", "Rewarded video"
    double rewardSeconds = 0;  // 0: no reward, no countdown
};

class SimulatedAdScreen : public engine::Component {
public:
    using Reward = std::function<void()>;
    using Closed = std::function<void()>;

    // Opens a screen under `parent` (none: a canvas of its own above everything). `onReward`
    // runs when the countdown ends, `onClosed` when the close control is used.
    static SimulatedAdScreen& Open(engine::SceneObject* parent, const TestAdLook& look,
                                   Reward onReward, Closed onClosed);
    // Uses the close control of the screen opened last that is still open; false when none is.
    static bool CloseTopmost();

    // The close control: removes the screen, then reports the close.
    void Close();
    bool Rewarded() const { return rewarded_; }

protected:
    void Update() override;

private:
    void ShowRemaining();

    TestAdLook look_;
    Reward onReward_;
    Closed onClosed_;
    engine::UILabel* countdown_ = nullptr;
    double rewardAt_ = 0;  // game time of the reward
    bool rewarded_ = false;
    bool closed_ = false;
};

}  // namespace platform::ads
