/*
 * Turns raw key and pointer events into timed lane presses, releases and swipes. Translate takes
 * the events in order, sends pointers to PointerEvent and looks keys up with LaneOfKey; both
 * routes end in Down and Up. These share a count per lane, so a key and a finger on one lane make
 * a single press and a single release. Held keys and pointers are remembered between calls, so a
 * release may come in a later batch than its press. The time travels in TimedInput, while the
 * event inside is built with time 0.
 */
#include "rhythm/LaneInput.h"

#include <cctype>
#include <cmath>

#include "engine/render/Camera.h"

namespace rhythm {

// Case does not matter: "A" and "a" give the same key, since letter and digit keys have the code
// of their lower-case character. Longer names must match one of the five words below.
std::optional<engine::Key> LaneInput::KeyFromName(const std::string& name) {
    if (name.size() == 1) {
        const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(name[0])));
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return static_cast<engine::Key>(c);
    }
    std::string lower;
    for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "space") return engine::Key::Space;
    if (lower == "left") return engine::Key::Left;
    if (lower == "right") return engine::Key::Right;
    if (lower == "up") return engine::Key::Up;
    if (lower == "down") return engine::Key::Down;
    return std::nullopt;
}

// Gives names that KeyFromName reads back to the same key. Letters come out in upper case: 'q' is
// 113, and 113 - 97 + 65 is 81, 'Q'.
std::optional<std::string> LaneInput::NameOfKey(engine::Key key) {
    const int code = static_cast<int>(key);
    if (code >= 'a' && code <= 'z') return std::string(1, static_cast<char>(code - 'a' + 'A'));
    if (code >= '0' && code <= '9') return std::string(1, static_cast<char>(code));
    switch (key) {
        case engine::Key::Space:
            return "Space";
        case engine::Key::Left:
            return "Left";
        case engine::Key::Right:
            return "Right";
        case engine::Key::Up:
            return "Up";
        case engine::Key::Down:
            return "Down";
        default:
            return std::nullopt;
    }
}

// The names go into a local array first, so one unknown name leaves the current bindings as they
// were.
bool LaneInput::SetLaneKeys(const std::array<std::string, kLaneCount>& names) {
    std::array<engine::Key, kLaneCount> keys{};
    for (size_t i = 0; i < names.size(); ++i) {
        auto key = KeyFromName(names[i]);
        if (!key) return false;
        keys[i] = *key;
    }
    keys_ = keys;
    return true;
}

// Forgets what is held without emitting releases. The key-up or pointer-up that follows later
// finds nothing recorded and is ignored.
void LaneInput::Reset() {
    held_.fill(0);
    keyDown_.fill(false);
    pointers_.clear();
}

// With one key bound to several lanes, the lowest lane gets it.
int LaneInput::LaneOfKey(engine::Key key) const {
    for (size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i] == key) return static_cast<int>(i);
    return -1;
}

// Only the step from 0 to 1 is a press. Key down gives 1 and a press, a finger on the same lane
// gives 2 and nothing, key up gives 1 and nothing, and lifting the finger gives 0 and the release.
void LaneInput::Down(int lane, double time, std::vector<TimedInput>& out) {
    if (held_[static_cast<size_t>(lane)]++ == 0)
        out.push_back({time, LaneInputEvent::Press(lane, 0)});
}

void LaneInput::Up(int lane, double time, std::vector<TimedInput>& out) {
    auto& count = held_[static_cast<size_t>(lane)];
    // Keeps the count from going below zero, which would swallow the next press.
    if (count == 0) return;
    if (--count == 0) out.push_back({time, LaneInputEvent::Release(lane, 0)});
}

std::vector<TimedInput> LaneInput::Translate(const std::vector<engine::InputEvent>& events) {
    std::vector<TimedInput> out;
    for (const auto& e : events) {
        if (e.IsPointer()) {
            PointerEvent(e, out);
            continue;
        }
        if (!e.IsKey() || e.repeat) continue;
        const bool down = e.type == engine::InputEventType::KeyDown;
        // Lanes are looked up before the arrow swipes, so an arrow key bound to a lane plays that
        // lane and no longer swipes.
        if (const int lane = LaneOfKey(e.key); lane >= 0) {
            bool& isDown = keyDown_[static_cast<size_t>(lane)];
            if (down == isDown) continue;  // a key already held (or released) says nothing new
            isDown = down;
            down ? Down(lane, e.time, out) : Up(lane, e.time, out);
            continue;
        }
        // Arrow swipes fire on the way down; letting the key go means nothing.
        if (!down) continue;
        switch (e.key) {
            case engine::Key::Left:
                out.push_back({e.time, LaneInputEvent::Swipe(SwipeDirection::Left, 0)});
                break;
            case engine::Key::Right:
                out.push_back({e.time, LaneInputEvent::Swipe(SwipeDirection::Right, 0)});
                break;
            case engine::Key::Up:
                out.push_back({e.time, LaneInputEvent::Swipe(SwipeDirection::Up, 0)});
                break;
            case engine::Key::Down:
                out.push_back({e.time, LaneInputEvent::Swipe(SwipeDirection::Down, 0)});
                break;
            default:
                break;
        }
    }
    return out;
}

void LaneInput::PointerEvent(const engine::InputEvent& e, std::vector<TimedInput>& out) {
    const engine::Camera* camera = engine::Camera::Main();
    // Without a main camera a screen position cannot be placed on the playfield. For the mouse
    // only button 0 counts.
    if (!camera || (e.pointerId == engine::InputEvent::kMouse && e.button != 0)) return;
    const engine::Vector3 world = camera->ScreenToWorldPoint(e.position);
    switch (e.type) {
        case engine::InputEventType::PointerDown: {
            Pointer p;
            // The lane is fixed at touch-down, so a drag across lanes still releases the one it
            // pressed. A touch outside the lanes is remembered too, because it can still become a
            // swipe.
            p.lane = layout_.LaneAt(world.x);
            p.start = world;
            if (p.lane >= 0) Down(p.lane, e.time, out);
            pointers_[e.pointerId] = p;
            break;
        }
        case engine::InputEventType::PointerMove: {
            auto it = pointers_.find(e.pointerId);
            // Each contact gives at most one swipe; the pointer must lift and come down again for
            // another.
            if (it == pointers_.end() || it->second.swiped) break;
            const engine::Vector3 d = world - it->second.start;
            // Measured from where the contact began, not from the last move, so a slow drag adds
            // up.
            if (std::hypot(d.x, d.y) < kSwipeDistance) break;
            it->second.swiped = true;
            // The longer axis decides and a tie counts as horizontal. A move of (0.3, -0.9) is
            // Down, as y points up in world space.
            SwipeDirection dir = std::fabs(d.x) >= std::fabs(d.y)
                                     ? (d.x > 0 ? SwipeDirection::Right : SwipeDirection::Left)
                                     : (d.y > 0 ? SwipeDirection::Up : SwipeDirection::Down);
            out.push_back({e.time, LaneInputEvent::Swipe(dir, 0)});
            break;
        }
        case engine::InputEventType::PointerUp: {
            auto it = pointers_.find(e.pointerId);
            if (it == pointers_.end()) break;
            if (it->second.lane >= 0) Up(it->second.lane, e.time, out);
            pointers_.erase(it);
            break;
        }
        default:
            break;
    }
}

}  // namespace rhythm
