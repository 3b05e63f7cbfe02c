#pragma once
// Turns raw input into the player's actions, keeping each event's own timestamp: lane keys (D F J
// K unless rebound) and taps or clicks on a lane press and release it; arrow keys and drags swipe.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "rhythm/LaneInputEvent.h"
#include "rhythm/PlayfieldLayout.h"

namespace rhythm {

// An action and the host time it happened at; `input.time` is filled in later in song time.
struct TimedInput {
    double hostTime = 0;
    LaneInputEvent input;
};

class LaneInput {
public:
    // World distance a pressed pointer travels before it counts as a swipe.
    static constexpr float kSwipeDistance = 0.6f;

    explicit LaneInput(const PlayfieldLayout& layout) : layout_(layout) {}

    // The key of each lane, left to right.
    void SetLaneKeys(const std::array<engine::Key, kLaneCount>& keys) { keys_ = keys; }
    // From names such as "D" or "Space"; returns false (keeping the old keys) if one is unknown.
    bool SetLaneKeys(const std::array<std::string, kLaneCount>& names);
    // An engine key from its name: a letter or digit ("D", "7"), "Space", "Left", "Right", "Up",
    // "Down".
    static std::optional<engine::Key> KeyFromName(const std::string& name);
    // The name KeyFromName reads back ("D", "7", "Space", "Left"...); none for a key a lane cannot
    // take.
    static std::optional<std::string> NameOfKey(engine::Key key);

    // The actions in `events` (one frame's raw events, in time order).
    std::vector<TimedInput> Translate(const std::vector<engine::InputEvent>& events);
    // Whether a key or pointer holds `lane` down.
    bool LaneHeld(int lane) const { return held_[static_cast<size_t>(lane)] > 0; }
    // Forgets every held key and pointer.
    void Reset();

private:
    struct Pointer {
        int lane = -1;
        engine::Vector3 start;
        bool swiped = false;
    };
    void Down(int lane, double time, std::vector<TimedInput>& out);
    void Up(int lane, double time, std::vector<TimedInput>& out);
    void PointerEvent(const engine::InputEvent& e, std::vector<TimedInput>& out);
    int LaneOfKey(engine::Key key) const;

    PlayfieldLayout layout_;
    std::array<engine::Key, kLaneCount> keys_{engine::Key::D, engine::Key::F, engine::Key::J,
                                              engine::Key::K};
    std::array<int, kLaneCount> held_{};
    std::array<bool, kLaneCount> keyDown_{};
    std::map<int, Pointer> pointers_;
};

}  // namespace rhythm
